/*
 * Scans typed text by hand, so the accepted forms are fixed here and not by the C library. Both
 * readers skip spaces, take at most one sign and stop at the first character that does not fit;
 * neither reports an error.
 */
#include "core/numbers.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

const char* skip_blanks(const char* text) {
  while (*text == ' ') ++text;
  return text;
}

}  // namespace

std::int32_t read_whole(const char* word) {
  const char* at = skip_blanks(word);
  const bool negative = *at == '-';
  if (*at == '-' || *at == '+') ++at;
  constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
  std::int64_t value = 0;
  // Capping at most + 1 in every step keeps value * 10 inside 64 bits however many digits follow.
  // The extra one is the magnitude of the lowest value: "-4294967386" stops at 2147483648 and
  // negates to the minimum.
  for (; is_digit(*at); ++at) value = std::min<std::int64_t>(value * 10 + (*at - '0'), most + 1);
  if (negative) return static_cast<std::int32_t>(-value);
  return static_cast<std::int32_t>(std::min(value, most));
}

double read_decimal(const char* text) {
  const char* at = skip_blanks(text);
  std::string plain;
  if (*at == '-' || *at == '+') plain += *at++;
  bool digits = false;
  for (; is_digit(*at); ++at, digits = true) plain += *at;
  if (*at == '.') {
    plain += *at++;
    for (; is_digit(*at); ++at, digits = true) plain += *at;
  }
  if (!digits) return 0.0;
  // What strtod reads here is only signs, digits and a point; adding 0 turns -0 into 0.
  return std::strtod(plain.c_str(), nullptr) + 0.0;
}

bool is_all_word(const char* word) {
  const auto upper = [](char c) { return std::toupper(static_cast<unsigned char>(c)); };
  if (upper(word[0]) != 'A') return false;
  if (word[1] == '\0') return true;
  // The order keeps short words from being read past their end: "AL" fails at word[2], its
  // terminator.
  return upper(word[1]) == 'L' && upper(word[2]) == 'L' && word[3] == '\0';
}
