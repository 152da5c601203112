#pragma once

#include <cstddef>

// Shows count lines of a text of 80-byte lines from line first on, one a row from the cursor,
// with blanks and NULs at line ends cut. The end of the text (a line beginning with NUL, or
// the end of the buffer) gets end_marker in red, then text_colour again. True when the end
// did not fall within the lines shown and the text goes on after them.
bool show_text_lines(const char* text, std::size_t size, int first, int count,
                     const char* end_marker, int text_colour);
