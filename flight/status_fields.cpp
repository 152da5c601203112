/*
 * Draws the ship's status fields at fixed screen places, printing just what has changed. The
 * values come from the player's table entry and roster record, and the display shadow keeps a key
 * of what was last shown in a field. For most fields that key includes colour and blinking, so a
 * change of look alone also causes a print. Clearing the shadow makes the next draw start afresh.
 */
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/format.h"
#include "core/game_state.h"
#include "core/ratio_text.h"
#include "door/door.h"
#include "flight/display.h"
#include "flight/display_parts.h"
#include "flight/flight_state.h"

namespace {

using field = display_shadow::field;

constexpr int value_colour = 14;
constexpr int frame_colour = 6;
constexpr std::int16_t tube_empty = 0;
constexpr std::int16_t tube_damaged = 254;
constexpr std::int16_t not_fitted = 255;

// Records what a field is to show; true when that differs from what it shows now.
bool changed(field which, const char* shown) {
  // The new text is recorded before it is printed, so a caller that gets true must print it, or
  // the screen and the shadow part ways.
  char* last = flight().display.shadow.shown[which];
  if (std::strcmp(last, shown) == 0) return false;
  std::snprintf(last, display_shadow::text_size, "%s", shown);
  return true;
}

// What the shadow keeps of a field: blinking or steady, the colour and the text, as
// "%c%d%s" would write them, built by hand because every field makes one on every tick.
void make_key(char (&key)[display_shadow::text_size], bool blinking, int colour, const char* text) {
  // One byte is held back for the terminator, which to_chars does not write. A steady "Off" in
  // colour 14 becomes "s14Off".
  char* end = key + sizeof key - 1;
  key[0] = blinking ? 'b' : 's';
  char* at = std::to_chars(key + 1, end, colour).ptr;
  while (at < end && *text != '\0') *at++ = *text++;
  *at = '\0';
}

void show(field which, int column, int row, const char* text, int colour, bool blinking = false) {
  char key[display_shadow::text_size];
  make_key(key, blinking, colour, text);
  if (!changed(which, key)) return;
  if (blinking) {
    print_blinking(column, row, text, colour);
  } else {
    print_field(column, row, text, colour);
  }
}

void show_number(field which, int column, int row, const char* format, long value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  show(which, column, row, text, value_colour);
}

void show_count(field which, int row, long value) {
  char text[8];
  show(which, 55, row, format_count(value, text, sizeof text), value_colour);
}

void show_speed(const space_object& ship) {
  // Inside a system the figure is a tenth: a speed of 250 shows as Warp-scale 2.50 between the
  // stars but as 0.25 in a system. From 100 up, after that division, it reads as warp.
  const long shown = ship.system == no_system ? ship.speed : ship.speed / 10;
  const bool warp = shown >= 100;
  char number[16];
  std::snprintf(number, sizeof number, "%5.2f", static_cast<double>(shown) * 0.01);
  display_shadow& shadow = flight().display.shadow;
  // The word before the number is printed again only after a redraw or when warp and sublight
  // change over.
  const bool whole = shadow.shown[field::speed][0] == '\0' || warp != shadow.speed_in_warp;
  // The call to changed stands first so that the number is recorded even when the whole field is
  // due anyway.
  if (!changed(field::speed, number) && !whole) return;
  shadow.speed_in_warp = warp;
  char text[24];
  if (!whole) {
    // Column 39 fits both layouts: "Warp" with its blanks fills 31 to 38, and after "Sublight "
    // the digits start at 40, where the five-wide number has its leading blank at 39.
    print_field(39, 21, number, value_colour);
  } else if (warp) {
    std::snprintf(text, sizeof text, "Warp    %5.2f", static_cast<double>(shown) * 0.01);
    print_field(31, 21, text, value_colour);
  } else {
    std::snprintf(text, sizeof text, "Sublight %4.2f", static_cast<double>(shown) * 0.01);
    print_field(31, 21, text, value_colour);
  }
}

void show_fuel(const space_object& ship, const ship_record& record) {
  char text[8];
  format_count(ship.fuel / 100, text, sizeof text);
  // Low means under a quarter of the tanks, at 250000 a tank: with 4 tanks the field turns red and
  // blinks below 250000, shown as 2500.
  const bool low = ship.fuel < std::int64_t{record.fuel_tanks} * 62500;
  show(field::fuel, 55, 5, text, low ? 4 : value_colour, low);
}

void show_shield(field which, int column, const char* format, std::uint8_t raised,
                 std::int32_t level) {
  // A lowered shield reads "Off" whatever level it still holds.
  if (raised == 0) {
    show(which, column, 13, "Off", value_colour);
    return;
  }
  char text[16];
  std::snprintf(text, sizeof text, format, static_cast<long>(level / 100));
  // Blinks below 100 as displayed: a level of 9950 shows 99 and blinks, 10000 shows 100 and is
  // steady.
  show(which, column, 13, text, 12, level / 100 < 100);
}

void show_hull_damage(const ship_record& record) {
  // Whole points per hull, rounded down: 259 points on 10 hulls give 25, so 75 damage, where
  // blinking starts. A ship without hulls counts as fully damaged, which also avoids dividing by
  // zero.
  const long per_hull = record.hulls > 0 ? record.hull_points / record.hulls : 0;
  const long damage = 100 - per_hull;
  char text[16];
  std::snprintf(text, sizeof text, "%3ld", damage);
  if (damage <= 0) {
    show(field::hull_damage, 56, 13, text, value_colour);
  } else {
    show(field::hull_damage, 56, 13, text, 12, damage >= 75);
  }
}

// A tube or launcher place that holds no weapon: its frame in dark grey in colour mode.
void show_not_fitted(field which, int column, const char* frame, int number) {
  // The bare "-" cannot match a key from show, which starts with b or s, nor a launcher's
  // two-character key, so fitting or losing a weapon place is noticed.
  if (!changed(which, "-")) return;
  const bool colour_mode = graphics_mode() == 2;
  const std::size_t width = std::strlen(frame);
  char blanks[8] = {};
  std::memset(blanks, ' ', width);
  print_field(column - 1, 2, colour_mode ? frame : blanks, 8);
  const char label[2] = {colour_mode ? static_cast<char>('0' + number) : ' ', '\0'};
  // Centres the number under the frame, which starts one column to the left: a frame of five at
  // column 62 covers 61 to 65, and the label goes to 63.
  print_field(column + static_cast<int>(width) / 2 - 1, 3, label, 8);
}

void show_tubes(const ship_record& record) {
  for (int i = 0; i < 4; ++i) {
    const std::int16_t state = record.torpedo_tubes[static_cast<std::size_t>(i)];
    // Needs the four tube fields to be numbered consecutively from tube_0; the launchers rely on
    // the same from launcher_0.
    const auto which = static_cast<field>(field::tube_0 + i);
    const int column = 46 + 4 * i;
    if (state == not_fitted) {
      show_not_fitted(which, column, "[ ]", i + 1);
    } else if (state == tube_damaged) {
      show(which, column, 2, "-", 4, true);
    } else {
      show(which, column, 2, state == tube_empty ? "o" : "*", value_colour);
    }
  }
}

void show_launchers(const ship_record& record) {
  for (int i = 0; i < 3; ++i) {
    const std::int16_t state = record.missile_launchers[static_cast<std::size_t>(i)];
    const auto which = static_cast<field>(field::launcher_0 + i);
    const int column = 62 + 6 * i;
    if (state == not_fitted) {
      show_not_fitted(which, column, "[   ]", i + 1);
      continue;
    }
    const bool damaged = state == tube_damaged;
    // Damage has to be tested first, because its value 254 would otherwise pass as two or more
    // missiles.
    const char* pair = damaged ? "--" : state >= 2 ? "**" : state == 1 ? "*o" : "oo";
    char key[4] = {pair[0], pair[1], '\0'};
    if (!changed(which, key)) continue;
    const char first[2] = {pair[0], '\0'};
    const char second[2] = {pair[1], '\0'};
    // The marks are printed separately, two columns apart, leaving the column between them
    // untouched. The key covers both, so a change in one prints both.
    for (int half = 0; half < 2; ++half) {
      const char* text = half == 0 ? first : second;
      if (damaged) {
        print_blinking(column + 2 * half, 2, text, 4);
      } else {
        print_field(column + 2 * half, 2, text, value_colour);
      }
    }
  }
}

// An indicator place shows its text while on and the frame line while off.
void show_indicator(field which, int column, int row, const char* text, int frame_length) {
  if (text[0] != '\0') {
    show(which, column, row, text, value_colour);
    return;
  }
  char line[24] = {};
  const char frame = graphics_mode() == 0 ? '-' : static_cast<char>(205);
  // The length given matches the indicator's text, 8 for "<NAV ON>" and 17 for the star system, so
  // the line covers all of it. The bound of 23 keeps the terminator.
  for (int i = 0; i < frame_length && i < 23; ++i) line[i] = frame;
  // Right after a redraw the frame itself shows the indicator off.
  char* last = flight().display.shadow.shown[which];
  if (last[0] == '\0') {
    // Recorded without printing, in the form make_key would build, so that the next call with the
    // indicator off finds it equal and stays silent.
    std::snprintf(last, display_shadow::text_size, "s%d%s", frame_colour, line);
    return;
  }
  show(which, column, row, line, frame_colour);
}

void show_carried(const ship_record& record) {
  // Troops and fighters on the barge count only while it is engaged.
  const bool barge = record.barge_engaged != 0;
  show_count(field::missiles, 6, record.missiles);
  show_count(field::torpedoes, 7, record.torpedoes);
  show_count(field::probes, 8, record.probes);
  show_count(field::troops, 9,
             long{record.mercenaries} + (barge ? long{record.barge_mercenaries} : 0));
  show_count(field::fighters, 10,
             long{record.fighters} + (barge ? long{record.barge_fighters} : 0));
  char money[8];
  show(field::credits, 55, 11, format_amount(record.credits, money, sizeof money), value_colour);
}

void show_record_fields(const roster_record& roster) {
  char text[24];
  // Splits the time by 60: 125 shows as " 2:05".
  std::snprintf(text, sizeof text, "%2lu:%02lu",
                static_cast<unsigned long>(roster.flight_time) / 60,
                static_cast<unsigned long>(roster.flight_time) % 60);
  show(field::flight_time, 73, 7, text, value_colour);
  const std::string ratio_padded = ratio_text(roster.kills, roster.deaths);
  const char* ratio = ratio_padded.c_str();
  while (*ratio == ' ') ++ratio;
  char trimmed[16];
  std::snprintf(trimmed, sizeof trimmed, "%s", ratio);
  // Blanks are stripped from both ends, then the text is set right-aligned in five columns, so a
  // shorter ratio overwrites a longer one.
  for (std::size_t end = std::strlen(trimmed); end > 0 && trimmed[end - 1] == ' '; --end) {
    trimmed[end - 1] = '\0';
  }
  std::snprintf(text, sizeof text, "%5s", trimmed);
  show(field::kills_deaths, 73, 8, text, value_colour);
  // The text is made by show_star_date; here it is just compared and printed.
  show(field::star_date, 64, 11, flight().display.star_date, value_colour);
}

}  // namespace

void draw_status_fields() {
  const space_object& ship = own_object();
  const roster_record& roster = game().roster;
  const ship_record& record = roster.ship;
  show_number(field::x_position, 3, 1, "%03ld", ship.x / 100);
  show_number(field::y_position, 3, 2, "%03ld", ship.y / 100);
  show_number(field::course, 16, 21, "%03ld", ship.course);
  show_speed(ship);
  show_fuel(ship, record);
  show_carried(record);
  show_record_fields(roster);
  show_shield(field::fore_shield, 70, "%3ld", record.fore_shields, record.fore_shield_level);
  show_shield(field::aft_shield, 74, "%-3ld", record.aft_shields, record.aft_shield_level);
  show_hull_damage(record);
  show_tubes(record);
  show_launchers(record);
  show_indicator(field::autonav, 21, 20, ship.nav_lock != 0 ? "<NAV ON>" : "", 8);
  char system_text[24] = {};
  if (ship.system != no_system) {
    std::snprintf(system_text, sizeof system_text, "<Star System %3d>", ship.system);
  }
  // Between the stars the text is still empty, which makes the indicator show its frame line.
  show_indicator(field::star_system, 17, 22, system_text, 17);
}

// For use when the screen no longer holds what the shadow says; otherwise unchanged fields would
// stay missing. An empty entry also tells show_speed to print its word and show_indicator to take
// the frame as drawn.
void forget_shown_fields() {
  display_state& d = flight().display;
  d.shadow = {};
  d.letters_shown = {};
}
