#pragma once

#include <string>

// A kills-to-deaths ratio in lowest terms (over the small primes 2 to 11) as "%3d:%-3d".
std::string ratio_text(int kills, int deaths);
