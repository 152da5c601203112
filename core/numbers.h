#pragma once

#include <cstdint>

// Numbers as players type them, in flight commands and at the prompts.

// A whole number from the word's leading blanks, sign and digits (0 without digits), held at
// the ends of the 32-bit range instead of wrapping.
std::int32_t read_whole(const char* word);
// A plain decimal amount from the text's leading blanks, sign, digits and fraction; whatever
// follows is ignored and a text without digits reads as 0. There is no hexadecimal, exponent,
// infinity or not-a-number form, and zero is never negative.
double read_decimal(const char* text);
// The word that asks for everything: "A" or "ALL" alone, in any case.
bool is_all_word(const char* word);
