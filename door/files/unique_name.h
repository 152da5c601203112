#pragma once

#include <cstddef>

// Sixteen random hex digits for a name that must not clash with one another process picks,
// also in another container where process ids mean nothing; whoever creates the name does it
// exclusively and settles the rare clash.
void random_suffix(char* text, std::size_t size);
