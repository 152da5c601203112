#pragma once

#include <array>
#include <cstdint>

#include "core/records.h"
#include "door/door.h"
#include "flight/enemy_record.h"
#include "flight/star_systems.h"

inline constexpr int flight_object_count = 250;
inline constexpr std::int16_t no_own_slot = -1;

inline constexpr int command_word_count = 6;
inline constexpr int command_word_size = 35;
inline constexpr int command_line_size = 512;
inline constexpr int typed_line_limit = 32;
inline constexpr int history_count = 5;

inline constexpr int message_line_count = 5;
inline constexpr int message_line_size = 102;

inline constexpr int map_size = 19;
inline constexpr int map_centre = 9;
inline constexpr int letter_count = 17;
inline constexpr int window_rows = 19;

// Wall-clock seconds gathered into hundredths of an update period.
struct flight_timer {
  std::int32_t last_time = 0;  // 0: not started
  std::int32_t accumulated = 0;
};

struct map_cell {
  char glyph = ' ';
  std::uint8_t colour = 0;
  bool operator==(const map_cell&) const = default;
};
using tactical_map = std::array<std::array<map_cell, map_size>, map_size>;

// One letter A-Q of the object list and the object it stands for.
struct letter_entry {
  std::int16_t type = 0;  // 0 empty, 1 ship, 2 missile, 3 star, 4 planet, 5 probe
  std::int16_t id = 0;
  std::int32_t uid = 0;
  std::int16_t cell_x = 0;
  std::int16_t cell_y = 0;
  std::uint8_t seen = 0;
};

struct shown_letter {
  std::int16_t type = 0;
  std::int16_t id = 0;
};

// What the status fields last showed, as the text sent for each; an empty text never equals
// a drawn one, so clearing the shadow makes the next update draw every field.
struct display_shadow {
  static constexpr int text_size = 48;
  enum field : int {
    x_position,
    y_position,
    course,
    speed,
    fuel,
    missiles,
    torpedoes,
    probes,
    troops,
    fighters,
    credits,
    star_date,
    flight_time,
    kills_deaths,
    fore_shield,
    aft_shield,
    hull_damage,
    tube_0,
    launcher_0 = tube_0 + 4,
    autonav = launcher_0 + 3,
    star_system,
    field_count
  };
  char shown[field_count][text_size] = {};
  bool speed_in_warp = false;
};

// The message window and the page window that replaces the map for listings.
struct popup_state {
  char message_lines[message_line_count][message_line_size] = {};
  // 0 the map, 1 a finished page stays up, 2-10 a listing in progress.
  std::int16_t page_kind = 0;
  std::int16_t page_row = 1;
  std::array<bool, window_rows + 1> row_used = {};
  bool sticky_popups = false;
  bool listing_done = false;
  // The help file being paged, open between Enters.
  SharedFile help_file;
  // The entry of the player's colony list the next page of BAS starts at.
  int colony_list_entry = 0;
};

struct command_line_state {
  char line[command_line_size] = {};
  std::int16_t line_length = 0;
  char history[history_count][command_line_size] = {};
  char pending_commands[command_line_size] = {};
  bool pending = false;
  char words[command_word_count][command_word_size] = {};
  // Time of day of the last key read in flight, or of the return from time away (a chat, the
  // dock); the inactivity guard counts from here.
  std::int32_t last_key_time = 0;
  // Nothing stands on the command row from its start since it was last cleared.
  bool row_clear = false;
};

struct display_state {
  tactical_map built;
  tactical_map drawn;
  std::array<letter_entry, letter_count> letters = {};
  std::array<shown_letter, letter_count> letters_shown = {};
  display_shadow shadow;
  char star_date[16] = {};
};

// The steps of a world tick that belong to other parts of flight mode (movement, the computer
// ships); a step left unset is skipped.
struct world_tick_hooks {
  void (*move_objects)() = nullptr;
  void (*computer_ships_act)() = nullptr;
};

// Flight mode's state: the object table and the computer ships live for the whole run of the
// program (probes and computer ships outlast a flight); the rest is set afresh on every entry.
struct flight_state {
  flight_state();

  std::array<space_object, flight_object_count> objects;
  std::array<enemy_record, computer_ship_limit> enemies = {};
  std::int16_t own_slot = no_own_slot;
  std::int32_t next_uid = 0;

  flight_timer world_timer;
  flight_timer clock_timer;
  // Coordinate units around the ship inside which an enemy raises the shields; 0 is off.
  std::int32_t perimeter = 0;
  bool time_warning_given = false;
  // A won fighter attack, which an occupation needs.
  bool air_superiority = false;
  // A command ended the flight; the loop stops without its tick.
  bool leave_requested = false;

  command_line_state command;
  popup_state popups;
  display_state display;

  world_tick_hooks steps;
  system_records systems;
  // Runs the sysop page and chat; set by whoever owns that screen.
  void (*summon_sysop)() = nullptr;
};

// The one flight state of the process; tests assign a fresh one. Inline, since every step of
// every object reaches it.
inline flight_state& flight() {
  static flight_state instance;
  return instance;
}

// The player's entry of the object table; only while flying.
space_object& own_object();
