#pragma once

// The UTF-8 text of a byte of the IBM PC character set; nullptr for the ASCII half.
const char* cp437_to_utf8(unsigned char c);
