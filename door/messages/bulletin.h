#pragma once

#include <cstddef>
#include <cstdint>

// A bulletin file: the 4-byte time of its last save, then its text of 80-byte lines.

// Reads the time and exactly size bytes of text; false for a missing or short file.
bool read_bulletin(const char* path, char* text, std::size_t size, std::uint32_t& saved_time);
// Loads, edits and on Ctrl-Z stores the bulletin at path. 0 when nothing was stored, else the
// result of closing the file.
int edit_bulletin(const char* path, int text_size, const char* title, int frame_colour,
                  int unused_colour, int text_colour);
