#pragma once

#include <cstddef>

// Turns the bytes of the local terminal into keys: a character, 0 for a key without one, or
// an extended code of console.h for the function and arrow keys. *used is set to the bytes
// the key took. The result is -1 while the bytes begin an escape sequence that more bytes may
// still complete; with more_may_come false the bytes are taken as they stand, so a lone ESC is
// ESC.
int decode_key(const unsigned char* bytes, std::size_t count, bool more_may_come,
               std::size_t* used);

// After a CR, the LF or NUL a terminal may send with it belong to the same Enter.
inline bool completes_enter(unsigned char byte) { return byte == '\n' || byte == '\0'; }
