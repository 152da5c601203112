#pragma once

#include <cstddef>

// The local terminal's descriptor for the key reader; -1 when there is no console.
int console_fd();

// The terminal's locale asks for UTF-8 (CP437 is then translated).
bool terminal_speaks_utf8();
// Writes all of bytes to fd, as far as it takes them.
void write_to(int fd, const char* bytes, std::size_t count);
// Hands the door's CP437 bytes to sink as a terminal should get them: translated when it
// speaks UTF-8.
void translate_for_terminal(const char* bytes, std::size_t count, bool utf8,
                            void (*sink)(const char* bytes, std::size_t count));
