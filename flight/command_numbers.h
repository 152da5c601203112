#pragma once

#include <optional>

// Numbers typed as command arguments.

// The whole number at the start of the word, held to the range of long; 0 without digits.
long leading_number(const char* word);

// The real number at the start of the word, 0 without one; nothing when it is not finite.
std::optional<double> finite_number(const char* word);
