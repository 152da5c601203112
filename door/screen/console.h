#pragma once

#include <cstddef>

// The local screen and keyboard: the terminal the door runs on, when there is one. It is put
// into raw mode at open and restored on every way out. Without a terminal the local half
// writes nowhere and no local key ever arrives.
namespace console {

// Raw mode and, with status_row on a terminal of 25 rows or more, a scroll region that keeps
// the bottom row for the status line; safe to call more than once.
void open(bool status_row);
// Clears every row and hides the cursor (the sysop does not watch the caller); close() shows
// the cursor again.
void blank();
// Restores the terminal as it was found; safe from a signal handler's exit path.
void close();
// Shows the cursor again after blank().
void show_cursor();
// The console has a 25th row for the status line.
bool has_status_row();

// Bytes as the door sends them (CP437 and ANSI); translated for a UTF-8 console. They are
// gathered until flush() or until the gathering is full.
void write(const char* bytes, std::size_t count);
void flush();
// Writes straight to the status row, leaving the cursor where it was.
void write_status_row(const char* text80, int attribute);

}  // namespace console
