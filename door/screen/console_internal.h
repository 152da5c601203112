#pragma once

#include <cstddef>

// The local terminal's descriptor for the key reader; -1 when there is no console.
int console_fd();

// The terminal's locale asks for UTF-8 (CP437 is then translated).
bool terminal_speaks_utf8();
// Writes all of bytes to fd, as far as it takes them.
void write_to(int fd, const char* bytes, std::size_t count);
// The door's CP437 bytes for a terminal, translated when it speaks UTF-8.
void write_for_terminal(int fd, const char* bytes, std::size_t count, bool utf8);
