#include "core/ratio_text.h"

#include <cstdio>
#include <initializer_list>

namespace {

// Divides both by the first small prime that divides them; false when none does.
bool cancel_small_prime(int& a, int& b) {
  for (const int prime : {2, 3, 5, 7, 11}) {
    if (a % prime == 0 && b % prime == 0) {
      a /= prime;
      b /= prime;
      return true;
    }
  }
  return false;
}

void reduce(int& a, int& b) {
  if (a == 0 || b == 0) return;
  for (;;) {
    if (a % b == 0) {
      a /= b;
      b = 1;
      return;
    }
    if (b % a == 0) {
      b /= a;
      a = 1;
      return;
    }
    if (!cancel_small_prime(a, b)) return;
  }
}

}  // namespace

std::string ratio_text(int kills, int deaths) {
  char text[32];
  reduce(kills, deaths);
  std::snprintf(text, sizeof text, "%3d:%-3d", kills, deaths);
  return text;
}
