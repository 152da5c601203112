/*
 * Lays out a colony record as fixed-width text, with general figures on the left and industries,
 * then stocks, on the right. format_colony_report makes the two heading lines and hands one vector
 * to add_industries, add_rates and add_stocks in turn, so the order of those calls is the order of
 * the printed lines. The record is only read, and the unemployment figures come in as arguments
 * because they are not taken from it.
 */
#include "colonies/colony_report_text.h"

#include <array>
#include <cstdarg>
#include <cstdio>

#include "door/door.h"

namespace {

constexpr int heading_colour = 14;
constexpr int label_colour = 7;
constexpr int value_colour = 15;

// These three are functions, not constants, because the code for a colour depends on the graphics
// mode at the time of the call. Several results are passed to one printed call, so each must stay
// valid while the others are fetched.
const char* heading() { return colour_code(heading_colour); }
const char* label() { return colour_code(label_colour); }
const char* value() { return colour_code(value_colour); }

// The attribute lets the compiler check the arguments against a literal format: the format is
// parameter 1 and the values start at 2.
std::string printed(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string printed(const char* format, ...) {
  char text[256];
  va_list arguments;
  va_start(arguments, format);
  // Text beyond 255 characters is cut, and a body line cut this way would lose its CR LF too.
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  return text;
}

// One printed line: a general figure beside an industry that has nothing to do with it except its
// place on the page. The pointers to members name fields, not values, so the same table serves any
// colony record.
struct industry_row {
  const char* general;
  double colony_record::*general_value;
  const char* industry;
  double colony_record::*capacity;
  double colony_record::*level;
  // wanted and share are fractions of 1; the report multiplies them by 100.
  double colony_record::*wanted;
  double colony_record::*share;
};

using record = colony_record;
// The order here is the order on the page. The size is written out, so a new row needs a new
// count, and a count too large would leave a row of null pointers.
constexpr std::array<industry_row, 6> industry_rows = {{
    {"Housing", &record::housing, "Mining", &record::mining_capacity, &record::mining,
     &record::mining_wanted, &record::mining_share},
    {"Colonists", &record::colonists, "Ore Refining", &record::refining_capacity, &record::refining,
     &record::refining_wanted, &record::refining_share},
    {"Mercenaries", &record::mercenaries, "Basic Industry", &record::basic_industry_capacity,
     &record::basic_industry, &record::basic_industry_wanted, &record::basic_industry_share},
    {"Max. Troops", &record::max_troops, "Armaments", &record::armaments_capacity,
     &record::armaments, &record::armaments_wanted, &record::armaments_share},
    {"Taxes", &record::taxes, "Ship Yards", &record::ship_yards_capacity, &record::ship_yards,
     &record::ship_yards_wanted, &record::ship_yards_share},
    {"Loan Left", &record::loan_left, "Service Sector", &record::service_capacity, &record::service,
     &record::service_wanted, &record::service_share},
}};

struct stock_row {
  const char* name;
  double colony_record::*actual;
  double colony_record::*threshold;
};

// Stocks with nothing beside them on the left. Metal ores and torpedoes share their lines with
// general figures, so add_stocks prints those itself.
constexpr std::array<stock_row, 4> stock_rows = {{
    {"Missiles", &record::missiles, &record::missiles_threshold},
    {"Probes", &record::probes, &record::probes_threshold},
    {"Fighter Ships", &record::fighters, &record::fighters_threshold},
    {"Surface Guns", &record::surface_guns, &record::surface_guns_threshold},
}};

const char* port_access_name(std::int16_t access) {
  if (access == -2) return "All";
  // Any value other than -2 and -1 counts as a team, so 6 gives "Team only".
  return access == -1 ? "Owner only" : "Team only";
}

void add_industries(const colony_record& r, std::vector<std::string>& lines) {
  // Ends by switching to the label colour, which the dashes on the next line then use, as they
  // carry no code of their own.
  lines.push_back(printed(
      "%s  General Information       Industries     Capacity     Actual    Wanted/Actual%s\r\n",
      heading(), label()));
  lines.emplace_back(
      "------------------------  --------------  ----------  ----------  -------------\r\n");
  for (const industry_row& row : industry_rows) {
    // Ten places just hold 7000000000, the colonists of an Imperial world; a longer figure is not
    // cut but pushes the rest of its line to the right.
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
  // The %%%s prints a percent sign and then the next colour code.
  const char* format = "%s%-12s:      %s%5.1f%%%s %-14s:             %s%10.0f          %5.1f\r\n";
  // The last column is worked out here, not read from the record: a tax rate of 12 gives 12 x 0.5
  // + 10 = 16.0.
  lines.push_back(printed(format, label(), "Tax Rate", value(), r.tax_rate, label(), "Bureaucrats",
                          value(), r.bureaucrats, r.tax_rate * 0.5 + 10.0));
  // The draft rate is already a percentage, while the unemployment rate is a fraction, so only the
  // latter is multiplied.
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
  // The label takes 14 places, the padded name 26 and the gap 2, which puts the stock names in
  // column 42, where the blanks of the rows below also end.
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
  // Neither heading line has a line end; whoever prints or joins them supplies it. The casts give
  // %u the unsigned values it expects.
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
