/*
 * Pins down how configuration lines become settings: defaults, number parsing and clamping,
 * switches, text widths, and keys or values that must be ignored. Most rules are rows of one
 * table, each applying its lines to fresh settings and comparing one field as text. The separate
 * tests cover what a single field cannot show: untouched neighbours, the process-wide settings
 * with the attached set-up record, null arguments, and clamps run by unrelated lines.
 */
#include "core/config.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "door/door.h"

namespace {

using config_line = std::pair<const char*, const char*>;

std::string on_off(bool on) { return on ? "ON" : "OFF"; }

// One row: the lines to apply in order, the field to look at and the text it must then have.
struct config_case {
  const char* name;
  std::vector<config_line> lines;
  // Turns the field under test into text, so that numbers, switches and names all fit the same
  // table and the same comparison.
  std::function<std::string(const game_settings&)> setting;
  std::string expected;
};

// 26 capitals and 14 small letters. The sysop name keeps 31 of them, so it ends in "abcde". These
// three strings must stand above the table, whose rows take pointers into them while it is being
// built.
const std::string forty_letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
// The two halves differ so that a cut shows in the content: the 80 characters a BBS name keeps are
// 50 a's and 30 b's.
const std::string hundred_letters = std::string(50, 'a') + std::string(50, 'b');
const std::string long_name(200, 'x');

// Each row's name becomes part of its test's name, so it must be unique and made of letters,
// digits and underscores. Numbers outside a range move to the nearest bound: 3 players become 5
// and 9999 messages become 500. Text that is no number also ends at the lower bound, 5, and not at
// the default of 20. An unknown key such as MAX_PLAYER leaves the default in place.
const config_case config_cases[] = {
    // Defaults with no lines at all.
    {"default_test_config", {}, [](auto& s) { return on_off(s.test_config); }, "OFF"},
    {"default_error_log", {}, [](auto& s) { return std::string(s.error_log); }, "VOIDLNCR.ERR"},
    {"default_doc_file", {}, [](auto& s) { return std::string(s.doc_file); }, "help\\VoidLncr.DOC"},
    {"default_max_players", {}, [](auto& s) { return std::to_string(s.max_players); }, "20"},
    {"default_update", {}, [](auto& s) { return std::to_string(s.update_threshold); }, "10"},
    // Integers and their clamps.
    {"players_below_range",
     {{"MAX_PLAYERS", "3"}},
     [](auto& s) { return std::to_string(s.max_players); },
     "5"},
    {"players_not_a_number",
     {{"MAX_PLAYERS", "abc"}},
     [](auto& s) { return std::to_string(s.max_players); },
     "5"},
    {"players_blanks_sign_tail",
     {{"MAX_PLAYERS", "  +42abc"}},
     [](auto& s) { return std::to_string(s.max_players); },
     "42"},
    {"players_overflowing",
     {{"MAX_PLAYERS", "99999999999999999999999"}},
     [](auto& s) { return std::to_string(s.max_players); },
     "100"},
    {"messages_above_range",
     {{"MAX_MESSAGES", "9999"}},
     [](auto& s) { return std::to_string(s.max_messages); },
     "500"},
    {"msg_lines_negative",
     {{"MAX_MSG_LINES", "-50"}},
     [](auto& s) { return std::to_string(s.max_msg_lines); },
     "10"},
    {"enemies_in_range",
     {{"COMPUTER_ENEMIES", "15"}},
     [](auto& s) { return std::to_string(s.computer_enemies); },
     "15"},
    {"update_zero",
     {{"UPDATE_THRESHOLD", "0"}},
     [](auto& s) { return std::to_string(s.update_threshold); },
     "5"},
    {"update_above_range",
     {{"UPDATE_THRESHOLD", "70000"}},
     [](auto& s) { return std::to_string(s.update_threshold); },
     "15"},
    // Switches.
    {"switch_on_lower_case",
     {{"SHOW_INHABITED", "on"}},
     [](auto& s) { return on_off(s.show_inhabited); },
     "ON"},
    {"switch_yes_is_off",
     {{"SHOW_INHABITED", "yes"}},
     [](auto& s) { return on_off(s.show_inhabited); },
     "OFF"},
    {"switch_trailing_blanks",
     {{"DOWNLOAD_PACKAGE", "ON  "}},
     [](auto& s) { return on_off(s.download_package); },
     "ON"},
    {"switch_longer_word",
     {{"DOWNLOAD_PACKAGE", "ONE"}},
     [](auto& s) { return on_off(s.download_package); },
     "OFF"},
    {"telnet_off", {{"TELNET", "OFF"}}, [](auto& s) { return on_off(s.telnet); }, "OFF"},
    {"utf8_callers",
     {{"CP437_TO_UTF8", "ON"}},
     [](auto& s) { return on_off(s.cp437_to_utf8); },
     "ON"},
    {"bbs_name_cut_to_its_width",
     {{"BBS_NAME", hundred_letters.c_str()}},
     [](auto& s) { return std::string(s.bbs_name); },
     hundred_letters.substr(0, 80)},
    {"last_line_wins",
     {{"TEST_CONFIG", "ON"}, {"TEST_CONFIG", "OFF"}},
     [](auto& s) { return on_off(s.test_config); },
     "OFF"},
    {"key_case_ignored",
     {{"max_players", "50"}},
     [](auto& s) { return std::to_string(s.max_players); },
     "50"},
    // Texts and their limits.
    {"sysop_name_cut",
     {{"SYSOP1_NAME", forty_letters.c_str()}},
     [](auto& s) { return std::string(s.sysop1_name); },
     forty_letters.substr(0, 31)},
    {"password_cut",
     {{"SYSOP_PASSWORD", "abcdefghijklmnopqrstuvwxyz"}},
     [](auto& s) { return std::string(s.sysop_password); },
     "abcdefghijklmnopqrs"},
    {"file_name_cut",
     {{"XY_POSITIONS_FILE", long_name.c_str()}},
     [](auto& s) { return std::string(s.xy_positions_file); },
     long_name.substr(0, 126)},
    {"file_name_stops_at_ctrl_z",
     {{"INTRO_FILE", "intro.doc\x1a junk"}},
     [](auto& s) { return std::string(s.intro_file); },
     "intro.doc"},
    {"file_name_keeps_blanks",
     {{"TEAM_SCORES_FILE", "team.dat  "}},
     [](auto& s) { return std::string(s.team_scores_file); },
     "team.dat  "},
    {"unknown_key_ignored",
     {{"MAX_PLAYER", "50"}},
     [](auto& s) { return std::to_string(s.max_players); },
     "20"},
};

// GoogleTest finds this by argument type, so it has to stay in the same namespace as config_case.
// Without it a failing row would be printed as raw bytes instead of its name.
void PrintTo(const config_case& test_case, std::ostream* out) { *out << test_case.name; }

class config_table : public testing::TestWithParam<config_case> {};

TEST_P(config_table, applies_lines) {
  game_settings applied;
  // Lines are applied in table order to the same settings, which last_line_wins depends on: ON
  // followed by OFF must end as OFF.
  for (const auto& [key, value] : GetParam().lines) apply_config_line(applied, nullptr, key, value);
  EXPECT_EQ(GetParam().setting(applied), GetParam().expected);
}

// The last argument names each test after its row instead of its index, so a row can be picked by
// name and keeps that name when others are inserted above it.
INSTANTIATE_TEST_SUITE_P(config, config_table, testing::ValuesIn(config_cases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// A name of 100 characters must be kept whole and must not spill into the fields next to it.
// Comparing the entire record with a default one that differs only in error_log catches a change
// anywhere else.
TEST(config, long_error_log_leaves_other_settings_alone) {
  game_settings applied;
  apply_config_line(applied, nullptr, "ERROR_LOG", hundred_letters.c_str());
  EXPECT_EQ(std::string(applied.error_log), hundred_letters);
  game_settings expected;
  // Fills the expected field directly, not through apply_config_line, so the comparison does not
  // lean on the code it is testing.
  std::copy(hundred_letters.begin(), hundred_letters.end(), expected.error_log);
  EXPECT_EQ(applied, expected);
}

// Follows the process-wide path: the settings are reset first because attaching a set-up record
// copies the current names into it at once, before any line arrives. After that, ERROR_LOG has to
// reach both the settings and the record.
TEST(config, handler_fills_process_settings_and_door_names) {
  settings() = game_settings{};
  DoorSetup setup{};
  set_config_setup(&setup);
  EXPECT_STREQ(setup.error_log_name, "VOIDLNCR.ERR");
  EXPECT_STREQ(setup.time_file_name, "VOIDLNCR.TIM");

  config_handler("ERROR_LOG", "logs/door.err");
  config_handler("TIME_FILE", long_name.c_str());
  config_handler("COMPUTER_ENEMIES", "7");
  EXPECT_STREQ(setup.error_log_name, "logs/door.err");
  // The time file name has the same limit as the other file names: 126 of the 200 characters
  // remain.
  EXPECT_EQ(std::string(setup.time_file_name), long_name.substr(0, 126));
  EXPECT_STREQ(settings().error_log, "logs/door.err");
  EXPECT_EQ(settings().computer_enemies, 7);

  // Detaches the record, so the next ERROR_LOG line must leave its old name alone. It also matters
  // for later tests: setup is a local, and the handler must not go on writing to it once this test
  // returns.
  set_config_setup(nullptr);
  config_handler("ERROR_LOG", "other.err");
  EXPECT_STREQ(setup.error_log_name, "logs/door.err");
  settings() = game_settings{};
}

// A null key or a null value must be accepted and leave the settings equal to the defaults.
TEST(config, missing_key_or_value_changes_nothing) {
  game_settings applied;
  apply_config_line(applied, nullptr, nullptr, "50");
  apply_config_line(applied, nullptr, "MAX_PLAYERS", nullptr);
  EXPECT_EQ(applied, game_settings{});
}

// The bad values are written straight into the fields, past the parser, and the line applied
// concerns another key. Both numbers must still be pulled into range, 1000 to 100 and -3 to 5,
// which shows that clamping does not depend on which key was read.
TEST(config, every_line_runs_every_clamp) {
  game_settings applied;
  applied.max_players = 1000;
  applied.update_threshold = -3;
  apply_config_line(applied, nullptr, "TEST_CONFIG", "OFF");
  EXPECT_EQ(applied.max_players, 100);
  EXPECT_EQ(applied.update_threshold, 5);
}

}  // namespace
