#pragma once

// A kills-to-deaths ratio in lowest terms (over the small primes 2 to 11) as "%3d:%-3d". The
// text lives in a static buffer that the next call overwrites.
const char* ratio_text(int kills, int deaths);
