#pragma once

// The IBM PC character set as UTF-8, for terminals that do not speak CP437.

// The UTF-8 text of one CP437 byte. Bytes below 128 come back as themselves (control
// characters included), so the result can replace any byte of the door's output.
const char* cp437_to_utf8(unsigned char c);
