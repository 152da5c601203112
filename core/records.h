/*
 * Holds the in-memory form of the records, with the counts, limits and marker values their fields
 * use. Records nest: a ship extends a flight object and sits in its player's roster record, and a
 * star system holds its planets. The size constants count packed bytes, while the structs may have
 * padding, so a record has to pass through the codec and cannot be copied to disk as it lies in
 * memory. Fields start at zero, which for many numbers is a real slot, star or colony and not
 * "none".
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The records of the game files, as the program works on them. Their byte layouts live in
// records_codec.h; size is the number of bytes a record takes on disk.

inline constexpr int star_count = 1000;
inline constexpr int planets_per_system = 8;
inline constexpr int team_count = 20;
inline constexpr int team_member_count = 100;
inline constexpr int colonies_per_player = 12;
inline constexpr int macro_count = 5;
// Includes the terminator, so a macro holds at most 511 characters.
inline constexpr int macro_width = 512;

// The markers for no system, planet and team equal the counts above, one past the last valid
// number: systems run from 0 to 999, and 1000 means none. A range check on a field that may hold a
// marker must therefore include the count itself, and a marker must be ruled out before the number
// is used as an array index.
inline constexpr std::int16_t no_system = 1000;
inline constexpr std::int16_t no_planet = 8;
inline constexpr std::int16_t no_team = 20;
inline constexpr std::int16_t empty_member = 100;
// Colony numbers run up to 7999 (1000 stars by 8 planets), and their marker lies below the range
// instead of above it.
inline constexpr std::int16_t no_colony = -1;

struct index_header {
  static constexpr std::size_t size = 4;
  std::int32_t roster_created_time = 0;
};

struct index_entry {
  static constexpr std::size_t size = 74;
  char user_name[32] = {};
  char captain_name[26] = {};
  char ship_name[14] = {};
  // The default 0 is a team number; a player without a team needs no_team here.
  std::int16_t team = 0;
};

// A body in flight; also the head of the player's ship_record.
struct space_object {
  static constexpr std::size_t size = 79;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int16_t system = 0;
  std::int16_t planet = 0;
  std::int16_t course = 0;
  std::int16_t heading = 0;
  std::int16_t max_turn = 0;
  std::uint8_t nav_lock = 0;
  std::int32_t nav_target_x = 0;
  std::int32_t nav_target_y = 0;
  std::int16_t nav_target_system = 0;
  std::uint8_t leaving_system = 0;
  std::int32_t fuel = 0;
  std::int32_t engine_power = 0;
  std::int32_t speed = 0;
  std::int32_t target_speed = 0;
  std::int32_t max_warp = 0;
  std::int32_t acceleration = 0;
  std::int16_t object_type = 0;
  std::int32_t target_uid = 0;
  std::int16_t target_id = 0;
  std::int32_t object_uid = 0;
  std::int32_t stamp_time = 0;
  std::int32_t elapsed = 0;
  std::int16_t owner = 0;
  std::int16_t object_count = 0;
  std::uint8_t free = 0;
};

// The kinds of flight object (object_type).
inline constexpr std::int16_t ship_object = 1;
inline constexpr std::int16_t missile_object = 2;
inline constexpr std::int16_t probe_object = 5;

// What a torpedo tube or missile launcher of a ship holds.
inline constexpr std::int16_t slot_empty = 0;
inline constexpr std::int16_t slot_loaded = 1;
inline constexpr std::int16_t launcher_pair = 2;  // a launcher loaded with two missiles
// This and the next value are states, not counts, so a test such as "greater than 0" would take a
// damaged launcher for a loaded one.
inline constexpr std::int16_t slot_damaged = 254;
inline constexpr std::int16_t slot_not_fitted = 255;

struct ship_record : space_object {
  // Counts the 79 bytes of the inherited head plus 87 of its own. It hides the base's constant, so
  // code that handles a ship as a space_object sees 79.
  static constexpr std::size_t size = 166;
  std::int16_t fuel_tanks = 0;
  std::array<std::int16_t, 4> torpedo_tubes = {};
  std::array<std::int16_t, 3> missile_launchers = {};
  std::int32_t reload_clock = 0;
  std::int32_t fore_shield_level = 0;
  std::int32_t aft_shield_level = 0;
  std::int32_t shield_power = 0;
  std::uint8_t fore_shields = 0;
  std::uint8_t aft_shields = 0;
  std::int32_t hull_points = 0;
  std::int16_t hulls = 0;
  std::int16_t torpedoes = 0;
  std::int16_t missiles = 0;
  std::int16_t probes = 0;
  std::int32_t mercenaries = 0;
  std::int32_t fighters = 0;
  double credits = 0.0;
  std::int16_t crew_quarters = 0;
  std::int16_t fighter_bays = 0;
  std::uint8_t barge_engaged = 0;
  std::int16_t barge_planet = 0;
  std::int16_t barge_hulls = 0;
  std::int32_t barge_crew_quarters = 0;
  std::int32_t barge_mercenaries = 0;
  std::int32_t barge_fighter_bays = 0;
  std::int32_t barge_fighters = 0;
};

// What one crew's quarters or one fighter bay holds, on the ship and on its barge.
inline constexpr int mercenaries_per_quarter = 2000;
// Three bays, for example, hold 300 fighters, and three quarters hold 6000 mercenaries.
inline constexpr int fighters_per_bay = 100;

struct roster_record {
  static constexpr std::size_t size = 3833;
  char user_name[32] = {};
  std::uint8_t in_use = 0;
  std::int32_t time_used_today = 0;
  std::int16_t calls_today = 0;
  std::int16_t graphics_mode = 0;
  std::int32_t total_calls = 0;
  std::uint8_t menu_style = 0;
  char last_call_date[13] = {};
  std::int32_t last_exit_time = 0;
  std::int32_t last_message_read = 0;
  std::int16_t deaths = 0;
  std::int32_t flight_time = 0;
  // Colony numbers, with no_colony for an unused place. A fresh record holds zeros, which name
  // colony 0, so the places must be filled before use.
  std::array<std::int16_t, colonies_per_player> colonies = {};
  std::array<std::uint8_t, star_count> explored = {};
  double bank_credits = 0.0;
  std::int16_t kills = 0;
  char macros[macro_count][macro_width] = {};
  ship_record ship;
};

// Head of VLStars.DAT: these 8 bytes and 1000 positions of 8 bytes make 8008.
struct stars_header {
  static constexpr std::size_t size = 8;
  std::int16_t galaxy_year = 0;
  std::int32_t last_maintenance_time = 0;
  std::int16_t colony_count = 0;
};

struct star_position {
  static constexpr std::size_t size = 8;
  std::int32_t x = 0;
  std::int32_t y = 0;
};

struct planet_entry {
  // 1 + 3 * 4 + 2 + 8 + 3 * 2 + 2 * 8 + 2 = 47. The doubles make the struct itself larger than
  // this on platforms that align them to 8 bytes.
  static constexpr std::size_t size = 47;
  std::uint8_t exists = 0;
  std::int32_t orbit = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int16_t rotation = 0;
  double gravity = 0.0;
  std::int16_t atmosphere = 0;
  std::int16_t temp_max = 0;
  std::int16_t temp_min = 0;
  double metal_content = 0.0;
  double habitability = 0.0;
  std::int16_t colony = 0;
};

struct star_system {
  // 2 bytes for the number and 8 planets of 47 bytes each.
  static constexpr std::size_t size = 378;
  std::int16_t number = 0;
  std::array<planet_entry, planets_per_system> planets = {};
};

// Stocks and people are doubles here, while the ship counts them in integers, so moving goods
// between the two records converts the number. On disk the 50 doubles from mining on take 400 of
// the 456 bytes.
struct colony_record {
  static constexpr std::size_t size = 456;
  // Either a player slot or one of the reserved owner values, so it must be tested before it is
  // used as a slot.
  std::int16_t owner = 0;
  std::int16_t system = 0;
  std::int16_t planet = 0;
  std::int16_t number = 0;
  std::int32_t last_update = 0;
  double metal_rating = 0.0;
  double habitability = 0.0;
  char name[26] = {};
  std::int16_t port_access = 0;
  double mining = 0.0;
  double mining_capacity = 0.0;
  double refining = 0.0;
  double refining_capacity = 0.0;
  double basic_industry = 0.0;
  double basic_industry_capacity = 0.0;
  double armaments = 0.0;
  double armaments_capacity = 0.0;
  double ship_yards = 0.0;
  double ship_yards_capacity = 0.0;
  double service = 0.0;
  double service_capacity = 0.0;
  // Unlike the six activities above it, construction has no capacity field, and further down it
  // has a share but no wanted figure.
  double construction = 0.0;
  double torpedoes = 0.0;
  double torpedoes_threshold = 0.0;
  double missiles = 0.0;
  double missiles_threshold = 0.0;
  double fighters = 0.0;
  double fighters_threshold = 0.0;
  double probes = 0.0;
  double probes_threshold = 0.0;
  double metals = 0.0;
  double metal_ores = 0.0;
  double metal_ores_threshold = 0.0;
  double surface_guns = 0.0;
  double surface_guns_threshold = 0.0;
  double mercenaries = 0.0;
  double max_troops = 0.0;
  double colonists = 0.0;
  double bureaucrats = 0.0;
  double housing = 0.0;
  double loan_left = 0.0;
  double surplus = 0.0;
  double tax_rate = 0.0;
  double taxes = 0.0;
  double draft_rate = 0.0;
  double living_standard = 0.0;
  double mining_share = 0.0;
  double mining_wanted = 0.0;
  double refining_share = 0.0;
  double refining_wanted = 0.0;
  double basic_industry_share = 0.0;
  double basic_industry_wanted = 0.0;
  double armaments_share = 0.0;
  double armaments_wanted = 0.0;
  double ship_yards_share = 0.0;
  double ship_yards_wanted = 0.0;
  double service_share = 0.0;
  double service_wanted = 0.0;
  double construction_share = 0.0;
};

struct team_record {
  // 21 + 4 + 100 * 2 + 1000 bytes; the 20 teams together take 24500.
  static constexpr std::size_t size = 1225;
  char name[21] = {};
  char flag[4] = {};
  // Player slots, with empty_member for a free place. Zero is slot 0, so a new team's places have
  // to be set to empty_member.
  std::array<std::int16_t, team_member_count> members = {};
  std::array<std::uint8_t, star_count> explored = {};
};

// VLAngles.DAT: whole degrees scaled by 100, and the arcsine of (i - 1000) / 1000 in radians
// scaled by 100.
struct angle_tables {
  static constexpr std::size_t size = 1440 + 1440 + 8004;
  std::array<std::int32_t, 360> sine = {};
  std::array<std::int32_t, 360> cosine = {};
  // Index 0 stands for -1, 1000 for 0 and 2000 for 1. The arcsine of 0.5 is thus at index 1500,
  // with a value of about 52.
  std::array<std::int32_t, 2001> arcsine = {};
};
