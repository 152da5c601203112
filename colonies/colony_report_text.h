#pragma once

#include <string>
#include <vector>

#include "core/records.h"

// The colony report as text: the title, the star date line and the body lines (each ending in
// CR LF), with the colour codes of the present graphics mode (none in mode 0).
struct colony_report_text {
  std::string title;
  std::string star_date;
  std::vector<std::string> lines;
};

// star_date is the date part of the star date (without the time of day); unemployed and
// unemployment_rate as compute_unemployment gives them.
colony_report_text format_colony_report(const colony_record& colony, const char* star_date,
                                        double unemployed, double unemployment_rate);
