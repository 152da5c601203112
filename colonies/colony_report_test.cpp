/*
 * Tests the colony report through the files it writes in the scratch directory. Each test stores a
 * colony record, which also makes it the current colony, runs the report and compares the text
 * read back with literal lines or with the stored record. The fake clock keeps the star date and
 * the economy's catch-up predictable: a colony last updated now keeps its figures, an older one is
 * simulated first.
 */
#include "colonies/colony_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "colonies/colony_test_fixture.h"
#include "core/star_date.h"

namespace {

constexpr int colony_number = 2;

class colony_report_test : public colony_test {
 protected:
  // Binary mode keeps the CR LF pairs as written. A file that cannot be opened gives an empty
  // string, so a missing report shows up as a failed comparison.
  static std::string read_text(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  // The line of the report that starts with start, or empty.
  static std::string report_line(const std::string& report, const std::string& start) {
    // Takes the first match anywhere in the text, so start has to be a label that does not occur
    // earlier in the report.
    const std::size_t at = report.find(start);
    if (at == std::string::npos) return "";
    // Without a closing CR LF the length becomes huge and substr cuts it at the end of the text.
    return report.substr(at, report.find("\r\n", at) - at);
  }
  std::string report_date() { return star_date_text(now()); }
};

// Every figure differs from the others, so a field in the wrong place shows.
colony_record fixed_colony(std::int32_t updated) {
  // With updated set to now no time is simulated, and the figures reach the report as they are
  // given here. Some need conversion on the way: shares are fractions (0.25 prints as 25.0), as is
  // the living standard (0.4567 prints as 45.67), while rates such as the draft rate are
  // percentages already.
  colony_record c;
  c.owner = -2;  // independent: the economy runs, but nobody's settings change it
  c.number = colony_number;
  c.system = 5;
  c.planet = 3;
  c.last_update = updated;
  std::snprintf(c.name, sizeof c.name, "New Hope");
  c.housing = 5000;
  c.colonists = 4321;
  c.mercenaries = 12;
  c.max_troops = 300;
  // The half shows the rounding: printed without decimals it becomes 1234, the even neighbour.
  c.taxes = 1234.5;
  c.loan_left = 9876;
  c.mining_capacity = 100;
  c.mining = 90;
  c.mining_wanted = 0.25;
  c.mining_share = 0.2;
  c.refining_capacity = 80;
  c.refining = 70;
  c.basic_industry_capacity = 60;
  c.basic_industry = 50;
  c.armaments_capacity = 40;
  c.armaments = 30;
  c.ship_yards_capacity = 20;
  c.ship_yards = 10;
  c.service_capacity = 8;
  c.service = 7;
  c.construction = 6;
  c.construction_share = 0.15;
  c.living_standard = 0.4567;
  c.tax_rate = 12;
  c.bureaucrats = 321;
  c.draft_rate = 3.5;
  c.surplus = 25;
  c.habitability = 87.5;
  c.metal_rating = 44.4;
  c.metals = 777;
  c.metal_ores = 666;
  c.metal_ores_threshold = 600;
  c.port_access = -1;
  c.torpedoes = 55;
  c.torpedoes_threshold = 50;
  c.missiles = 44;
  c.missiles_threshold = 40;
  c.probes = 33;
  c.probes_threshold = 30;
  c.fighters = 22;
  c.fighters_threshold = 20;
  c.surface_guns = 11;
  c.surface_guns_threshold = 10;
  return c;
}

TEST_F(colony_report_test, the_report_file_holds_every_figure_in_its_place_without_colours) {
  put_colony(fixed_colony(now()));
  // A mode other than 0 is needed here, or the test could not tell whether the report switches the
  // colours off and restores the mode afterwards.
  set_graphics_mode(2);
  colony_report(true);
  EXPECT_EQ(graphics_mode(), 2) << "the graphics mode is restored";
  set_graphics_mode(0);
  // Two figures are not in the record as such. Unemployed are the 4321 colonists less 321
  // bureaucrats and the 263 working in the industries, services and construction: 3737, or 86.5 %
  // of 4321. The bureaucrats' last column is 10 plus half the tax rate of 12, so 16.0.
  const std::string expected =
      "Colony Report for New Hope (Star System 5, Planet 3)\r\n"
      "Star Date " +
      report_date() +
      "\r\n\r\n"
      "  General Information       Industries     Capacity     Actual    Wanted/Actual\r\n"
      "------------------------  --------------  ----------  ----------  -------------\r\n"
      "Housing     :       5000  Mining        :        100          90   25.0 /  20.0\r\n"
      "Colonists   :       4321  Ore Refining  :         80          70    0.0 /   0.0\r\n"
      "Mercenaries :         12  Basic Industry:         60          50    0.0 /   0.0\r\n"
      "Max. Troops :        300  Armaments     :         40          30    0.0 /   0.0\r\n"
      "Taxes       :       1234  Ship Yards    :         20          10    0.0 /   0.0\r\n"
      "Loan Left   :       9876  Service Sector:          8           7    0.0 /   0.0\r\n"
      "Living Std. :      45.67  Construction  :                      6           15.0\r\n"
      "Tax Rate    :       12.0% Bureaucrats   :                    321           16.0\r\n"
      "Draft Rate  :        3.5% Unemployment  :                   3737           86.5\r\n"
      "Surplus     :       25.0%\r\n"
      "Habitability:       87.5%                 Stockpiles       Actual     Threshold\r\n"
      "Metal Rating:       44.4%                 -------------  ----------  ----------\r\n"
      "Metals      :        777                  Metal Ores   :        666         600\r\n"
      "Port Access : Owner only                  Torpedos     :         55          50\r\n"
      "                                          Missiles     :         44          40\r\n"
      "                                          Probes       :         33          30\r\n"
      "                                          Fighter Ships:         22          20\r\n"
      "                                          Surface Guns :         11          10\r\n";
  EXPECT_EQ(read_text("S5P3.DAT"), expected);
}

// The status download writes each colony's report into the node's private directory.
TEST_F(colony_report_test, a_colony_report_goes_to_the_path_it_is_given) {
  put_colony(fixed_colony(now()));
  std::filesystem::create_directory("private");
  ASSERT_TRUE(write_colony_report(colony_number, "private/S5P3.DAT"));
  // Reports the same colony, still current after the call above, under its default name; the clock
  // has not moved, so both files must agree.
  colony_report(true);
  EXPECT_EQ(read_text("private/S5P3.DAT"), read_text("S5P3.DAT"));
  // The directory was not created, so the file cannot be opened and the result is false.
  EXPECT_FALSE(write_colony_report(colony_number, "missing/S5P3.DAT"));
}

TEST_F(colony_report_test, the_report_shows_the_economy_caught_up_to_now) {
  colony_record c = arms_colony(colony_number);
  c.system = 7;
  c.planet = 1;
  c.tax_rate = 20.0;
  // A quarter of a day is below the longest step of 0.3 day, so the catch-up is a single step.
  c.last_update = now() - 86400 / 4;
  put_colony(c);
  colony_report(true);
  // Read back from the colony file, which the report's own update has stored. The two assertions
  // below make sure that time was simulated and torpedoes were built; otherwise the search could
  // succeed on untouched figures.
  const colony_record updated = stored_colony(colony_number);
  ASSERT_EQ(updated.last_update, now());
  ASSERT_GT(updated.torpedoes, 0.0);
  const std::string report = read_text("S7P1.DAT");
  char torpedoes[80];
  // Uses the report's column widths, so both the stock and its threshold must match in place.
  std::snprintf(torpedoes, sizeof torpedoes, "Torpedos     : %10.0f  %10.0f", updated.torpedoes,
                updated.torpedoes_threshold);
  EXPECT_NE(report.find(torpedoes), std::string::npos) << report;
  // Everyone works, and the bureaucrats' column is 10 plus half the tax rate.
  EXPECT_EQ(report_line(report, "Draft Rate"),
            "Draft Rate  :        0.0% Unemployment  :                      0            0.0");
  // A tax rate of 20 makes 200 of the 1000 colonists bureaucrats; the other 800 fit into the 900
  // places in armaments, which leaves nobody unemployed.
  EXPECT_EQ(report_line(report, "Tax Rate"),
            "Tax Rate    :       20.0% Bureaucrats   :                    200           20.0");
}

TEST_F(colony_report_test, a_report_file_that_cannot_be_made_is_logged_and_skipped) {
  put_colony(fixed_colony(now()));
  // A directory with the report's name stands in the way, so the file cannot be made. It must
  // still be there afterwards, and the error log must tell of the failure.
  std::filesystem::create_directory("S5P3.DAT");
  colony_report(true);
  EXPECT_TRUE(std::filesystem::is_directory("S5P3.DAT"));
  EXPECT_NE(read_text(error_log_name()).find("Cannot create the colony report file: "),
            std::string::npos)
      << read_text(error_log_name());
}

}  // namespace
