#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/records.h"

// The Ship's Library: what the ship knows of the systems it has explored.

inline constexpr int all_planets = -1;

// SHO: the explored systems in runs ("3-5 9 20-22"), packed into lines of the page's width.
std::vector<std::string> library_list_lines(const std::array<std::uint8_t, star_count>& explored);

// The report of the loaded star system: all_planets lists every planet, 0-7 describes one
// planet, which must exist there.
std::vector<std::string> library_report_lines(int which);

// The report of the loaded star system in the page window.
void library_report(int which);
