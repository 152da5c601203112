#include "colonies/colony_report_text.h"

#include <array>
#include <cstdarg>
#include <cstdio>

#include "door/door.h"

namespace {

constexpr int heading_colour = 14;
constexpr int label_colour = 7;
constexpr int value_colour = 15;

const char* heading() { return colour_code(heading_colour); }
const char* label() { return colour_code(label_colour); }
const char* value() { return colour_code(value_colour); }

std::string printed(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string printed(const char* format, ...) {
  char text[256];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  return text;
}

struct industry_row {
  const char* general;
  double colony_record::*general_value;
  const char* industry;
  double colony_record::*capacity;
  double colony_record::*level;
  double colony_record::*wanted;
  double colony_record::*share;
};

using c = colony_record;
constexpr std::array<industry_row, 6> industry_rows = {{
    {"Housing", &c::housing, "Mining", &c::mining_capacity, &c::mining, &c::mining_wanted,
     &c::mining_share},
    {"Colonists", &c::colonists, "Ore Refining", &c::refining_capacity, &c::refining,
     &c::refining_wanted, &c::refining_share},
    {"Mercenaries", &c::mercenaries, "Basic Industry", &c::basic_industry_capacity,
     &c::basic_industry, &c::basic_industry_wanted, &c::basic_industry_share},
    {"Max. Troops", &c::max_troops, "Armaments", &c::armaments_capacity, &c::armaments,
     &c::armaments_wanted, &c::armaments_share},
    {"Taxes", &c::taxes, "Ship Yards", &c::ship_yards_capacity, &c::ship_yards,
     &c::ship_yards_wanted, &c::ship_yards_share},
    {"Loan Left", &c::loan_left, "Service Sector", &c::service_capacity, &c::service,
     &c::service_wanted, &c::service_share},
}};

struct stock_row {
  const char* name;
  double colony_record::*actual;
  double colony_record::*threshold;
};

constexpr std::array<stock_row, 4> stock_rows = {{
    {"Missiles", &c::missiles, &c::missiles_threshold},
    {"Probes", &c::probes, &c::probes_threshold},
    {"Fighter Ships", &c::fighters, &c::fighters_threshold},
    {"Surface Guns", &c::surface_guns, &c::surface_guns_threshold},
}};

const char* port_access_name(std::int16_t access) {
  if (access == -2) return "All";
  return access == -1 ? "Owner only" : "Team only";
}

void add_industries(const colony_record& r, std::vector<std::string>& lines) {
  lines.push_back(printed(
      "%s  General Information       Industries     Capacity     Actual    Wanted/Actual%s\r\n",
      heading(), label()));
  lines.emplace_back(
      "------------------------  --------------  ----------  ----------  -------------\r\n");
  for (const industry_row& row : industry_rows) {
    lines.push_back(printed("%s%-12s: %s%10.0f%s  %-14s: %s%10.0f  %10.0f  %5.1f%s / %s%5.1f\r\n",
                            label(), row.general, value(), r.*row.general_value, label(),
                            row.industry, value(), r.*row.capacity, r.*row.level,
                            100.0 * (r.*row.wanted), label(), value(), 100.0 * (r.*row.share)));
  }
  lines.push_back(printed("%s%-12s:     %s%6.2f%s  %-14s:             %s%10.0f          %5.1f\r\n",
                          label(), "Living Std.", value(), 100.0 * r.living_standard, label(),
                          "Construction", value(), r.construction, 100.0 * r.construction_share));
}

void add_rates(const colony_record& r, double unemployed, double rate,
               std::vector<std::string>& lines) {
  const char* format = "%s%-12s:      %s%5.1f%%%s %-14s:             %s%10.0f          %5.1f\r\n";
  lines.push_back(printed(format, label(), "Tax Rate", value(), r.tax_rate, label(), "Bureaucrats",
                          value(), r.bureaucrats, r.tax_rate * 0.5 + 10.0));
  lines.push_back(printed(format, label(), "Draft Rate", value(), r.draft_rate, label(),
                          "Unemployment", value(), unemployed, 100.0 * rate));
  lines.push_back(printed("%sSurplus     :      %s%5.1f%%\r\n", label(), value(), r.surplus));
}

void add_stocks(const colony_record& r, std::vector<std::string>& lines) {
  lines.push_back(printed(
      "%sHabitability:      %s%5.1f%%                 %sStockpiles       Actual     Threshold\r\n",
      label(), value(), r.habitability, label()));
  lines.push_back(printed(
      "%sMetal Rating:      %s%5.1f%%                 %s-------------  ----------  ----------\r\n",
      label(), value(), r.metal_rating, label()));
  lines.push_back(
      printed("%sMetals      : %s%10.0f%s                  Metal Ores   : %s%10.0f  %10.0f\r\n",
              label(), value(), r.metals, label(), value(), r.metal_ores, r.metal_ores_threshold));
  lines.push_back(printed("%sPort Access : %s%-26s  %sTorpedos     : %s%10.0f  %10.0f\r\n", label(),
                          value(), port_access_name(r.port_access), label(), value(), r.torpedoes,
                          r.torpedoes_threshold));
  for (const stock_row& row : stock_rows) {
    lines.push_back(
        printed("                                          %s%-13s: %s%10.0f  %10.0f\r\n", label(),
                row.name, value(), r.*row.actual, r.*row.threshold));
  }
}

}  // namespace

colony_report_text format_colony_report(const colony_record& r, const char* star_date,
                                        double unemployed, double unemployment_rate) {
  colony_report_text report;
  report.title =
      printed("%sColony Report for %s%s%s (Star System %s%u%s, Planet %s%u%s)", heading(), value(),
              r.name, heading(), value(), static_cast<unsigned>(r.system), heading(), value(),
              static_cast<unsigned>(r.planet), heading());
  report.star_date = printed("%sStar Date %s%s%s", heading(), value(), star_date, heading());
  add_industries(r, report.lines);
  add_rates(r, unemployed, unemployment_rate, report.lines);
  add_stocks(r, report.lines);
  return report;
}
