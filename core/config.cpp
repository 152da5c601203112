/*
 * Turns key and value pairs of the configuration into fields of the settings. A table maps each
 * key to a function that returns a typed reference to its field, and a visitor converts the text
 * to suit that type. After every line the numbers are forced into their ranges and the door
 * services get the current options. The two file names the door keeps for itself are also copied
 * into its set-up record, once that is known.
 */
#include "core/config.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <span>
#include <type_traits>
#include <variant>

#include "door/door.h"

namespace {

// Null until set_config_setup is called; the names then go into the settings alone.
DoorSetup* config_setup = nullptr;

using setting_ref = std::variant<bool*, std::span<char>, int*, long*>;

struct config_key {
  const char* name;
  setting_ref (*field)(game_settings&);
};

// The two names the door services use as well, and where the set-up record keeps them.
struct door_name {
  const char* key;
  // The array sizes are part of these pointer types, so a field of another width does not compile.
  char (DoorSetup::*setup_field)[sizeof DoorSetup::error_log_name];
  char (game_settings::*setting)[game_settings::file_name_size];
};

constexpr door_name door_names[] = {
    {"ERROR_LOG", &DoorSetup::error_log_name, &game_settings::error_log},
    {"TIME_FILE", &DoorSetup::time_file_name, &game_settings::time_file},
};

// Each key reaches its field, a switch, a text of the field's width or a number.
template <auto member>
setting_ref field(game_settings& s) {
  // A character array becomes a span that carries its width; any other field gives a plain
  // pointer, whose type selects the conversion in apply_value.
  if constexpr (std::is_array_v<std::remove_reference_t<decltype(s.*member)>>) {
    return std::span<char>(s.*member);
  } else {
    return &(s.*member);
  }
}

// A new setting needs a row here and a field that is a bool, a character array, an int or a long.
constexpr config_key config_keys[] = {
    {"TEST_CONFIG", field<&game_settings::test_config>},
    {"DOWNLOAD_PACKAGE", field<&game_settings::download_package>},
    {"SHOW_INHABITED", field<&game_settings::show_inhabited>},
    {"ERROR_LOG", field<&game_settings::error_log>},
    {"TIME_FILE", field<&game_settings::time_file>},
    {"DOC_FILE", field<&game_settings::doc_file>},
    {"FULL_DOC_FILE", field<&game_settings::full_doc_file>},
    {"INTRO_FILE", field<&game_settings::intro_file>},
    {"PLAYER_SCORES_FILE", field<&game_settings::player_scores_file>},
    {"TEAM_SCORES_FILE", field<&game_settings::team_scores_file>},
    {"COLOR_PLAYER_SCORES_FILE", field<&game_settings::color_player_scores_file>},
    {"COLOR_TEAM_SCORES_FILE", field<&game_settings::color_team_scores_file>},
    {"XY_POSITIONS_FILE", field<&game_settings::xy_positions_file>},
    {"MAX_PLAYERS", field<&game_settings::max_players>},
    {"SYSOP1_NAME", field<&game_settings::sysop1_name>},
    {"SYSOP2_NAME", field<&game_settings::sysop2_name>},
    {"SYSOP3_NAME", field<&game_settings::sysop3_name>},
    {"SYSOP_PASSWORD", field<&game_settings::sysop_password>},
    {"MAX_MESSAGES", field<&game_settings::max_messages>},
    {"MAX_MSG_LINES", field<&game_settings::max_msg_lines>},
    {"COMPUTER_ENEMIES", field<&game_settings::computer_enemies>},
    {"UPDATE_THRESHOLD", field<&game_settings::update_threshold>},
    {"TELNET", field<&game_settings::telnet>},
    {"CP437_TO_UTF8", field<&game_settings::cp437_to_utf8>},
    {"MONITOR_PROGRAM", field<&game_settings::monitor_program>},
    {"BBS_NAME", field<&game_settings::bbs_name>},
};

void copy_text(std::span<char> destination, const char* source) {
  copy_text_line(destination.data(), source, destination.size());
}

// Trailing blanks the reader keeps are not part of the switch word.
bool switch_value(const char* value) {
  // "on" followed by blanks or tabs counts as on; "ONE", "YES" and an empty value count as off.
  // The rest is looked at only after two letters matched, so value + 2 is still inside the text.
  return strncasecmp(value, "ON", 2) == 0 && value[2 + std::strspn(value + 2, " \t")] == '\0';
}

// The decimal number at the start of the value, 0 when there is none; saturates instead of
// overflowing.
long decimal_value(const char* value) { return std::strtol(value, nullptr, 10); }

struct apply_value {
  const char* value;
  void operator()(bool* field) const { *field = switch_value(value); }
  void operator()(std::span<char> field) const { copy_text(field, value); }
  // Clamped before the cast, so a number too large for an int becomes INT_MAX rather than some
  // unrelated value.
  void operator()(int* field) const {
    *field = static_cast<int>(std::clamp(decimal_value(value), long{INT_MIN}, long{INT_MAX}));
  }
  void operator()(long* field) const { *field = decimal_value(value); }
};

// Also catches text that is no number: for max_messages "abc" reads as 0 and becomes 25, while 900
// becomes 500.
void clamp_settings(game_settings& s) {
  s.max_players = std::clamp(s.max_players, 5, max_players_limit);
  s.max_messages = std::clamp(s.max_messages, 25, 500);
  s.max_msg_lines = std::clamp(s.max_msg_lines, 10, 100);
  s.computer_enemies = std::clamp(s.computer_enemies, 1, 15);
  s.update_threshold = std::clamp(s.update_threshold, 5L, 15L);
}

void copy_door_name(DoorSetup& setup, const door_name& name, const game_settings& source) {
  copy_text(setup.*name.setup_field, source.*name.setting);
}

}  // namespace

void apply_config_line(game_settings& target, DoorSetup* setup, const char* key,
                       const char* value) {
  // A missing key or value changes no field, but the ranges below are still enforced.
  if (key != nullptr && value != nullptr) {
    for (const config_key& entry : config_keys) {
      if (strcasecmp(key, entry.name) == 0) std::visit(apply_value{value}, entry.field(target));
    }
    // Has to follow the loop above, because the name is copied from the settings that loop has
    // just filled.
    for (const door_name& name : door_names) {
      if (setup != nullptr && strcasecmp(key, name.key) == 0) copy_door_name(*setup, name, target);
    }
  }
  clamp_settings(target);
}

void config_handler(const char* key, const char* value) {
  apply_config_line(settings(), config_setup, key, value);
  const game_settings& s = settings();
  // Passed on after every line, whichever key it held, so the order of the lines does not matter.
  set_door_options({s.telnet, s.cp437_to_utf8, s.monitor_program});
  // An empty name is not passed on, so the door keeps the one it has.
  if (s.bbs_name[0] != '\0') set_bbs_name(s.bbs_name);
}

// Copies the names at once, so those read before the record was known reach it too. The pointer is
// kept for later lines: the record must outlive them, or null be passed first.
void set_config_setup(DoorSetup* setup) {
  config_setup = setup;
  for (const door_name& name : door_names) {
    if (setup != nullptr) copy_door_name(*setup, name, settings());
  }
}
