#pragma once

#include <cstddef>

// A name the game gives the door with "%d" where a number goes ("COM%d", "Node%d.SCK"): the
// pattern is never used as a format, so a stray conversion in it cannot reach printf.

// The pattern with its one "%d" replaced by number, into name; false when the pattern is
// missing, holds no "%d" or another '%', or the result does not fit.
bool numbered_name(const char* pattern, int number, char* name, std::size_t size);
