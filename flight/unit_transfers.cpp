#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/data_files.h"
#include "core/game_state.h"
#include "flight/commands.h"
#include "flight/errors.h"
#include "flight/flight_session.h"
#include "flight/flight_state.h"
#include "flight/orbited_colony.h"
#include "flight/planet_commands.h"

namespace {

// Where one kind of unit is kept on the ship, on the barge and on the colony, and how many fit
// in each of the ship's and the barge's holds.
struct unit_kind {
  const char* name;
  std::int32_t ship_record::*ship_stock;
  std::int16_t ship_record::*ship_holds;
  std::int32_t ship_record::*barge_stock;
  std::int32_t ship_record::*barge_holds;
  double colony_record::*colony_stock;
  std::int64_t per_hold;
};

constexpr unit_kind fighter_kind = {"fighters",
                                    &ship_record::fighters,
                                    &ship_record::fighter_bays,
                                    &ship_record::barge_fighters,
                                    &ship_record::barge_fighter_bays,
                                    &colony_record::fighters,
                                    fighters_per_bay};
constexpr unit_kind troop_kind = {"troops",
                                  &ship_record::mercenaries,
                                  &ship_record::crew_quarters,
                                  &ship_record::barge_mercenaries,
                                  &ship_record::barge_crew_quarters,
                                  &colony_record::mercenaries,
                                  mercenaries_per_quarter};

// The ship's and, while it is engaged, the barge's stock and room for one kind of unit.
struct carriers {
  std::int64_t ship_units;
  std::int64_t barge_units;
  std::int64_t ship_room;
  std::int64_t barge_room;
};

carriers carriers_of(const ship_record& ship, const unit_kind& kind) {
  const bool barge = ship.barge_engaged != 0;
  return {ship.*kind.ship_stock, barge ? std::int64_t{ship.*kind.barge_stock} : 0,
          ship.*kind.ship_holds * kind.per_hold,
          barge ? ship.*kind.barge_holds * kind.per_hold : 0};
}

// The count of the command's third word, A for all; -1 after the error popup.
std::int64_t read_count(std::int64_t all) {
  const char* word = flight().command.words[2];
  const std::int64_t count = is_all_word(word) ? all : std::int64_t{read_whole(word)};
  if (count > all) {
    show_error(flight_error::not_that_many);
    return -1;
  }
  if (count < 0) {
    show_error(flight_error::invalid_amount);
    return -1;
  }
  return count;
}

void show_moved(std::int64_t count, const unit_kind& kind, const char* done) {
  show_report({amount_text(static_cast<double>(count), kind.name).c_str(), done});
}

bool drop_units(colony_record& c, const unit_kind& kind) {
  ship_record& ship = game().roster.ship;
  const carriers held = carriers_of(ship, kind);
  const std::int64_t count = read_count(held.ship_units + held.barge_units);
  if (count < 0) return false;
  const std::int64_t from_barge = std::min(count, held.barge_units);
  ship.*kind.barge_stock -= static_cast<std::int32_t>(from_barge);
  ship.*kind.ship_stock -= static_cast<std::int32_t>(count - from_barge);
  c.*kind.colony_stock += static_cast<double>(count);
  show_moved(count, kind, "dropped to the planet.");
  return true;
}

bool take_units(colony_record& c, const unit_kind& kind) {
  ship_record& ship = game().roster.ship;
  const carriers held = carriers_of(ship, kind);
  // Held to what a ship's counts can take, whatever the record holds.
  const auto stock = static_cast<std::int64_t>(std::floor(
      std::clamp(c.*kind.colony_stock, 0.0, double{std::numeric_limits<std::int32_t>::max()})));
  const std::int64_t count = read_count(stock);
  if (count < 0) return false;
  if (held.ship_units + held.barge_units + count > held.ship_room + held.barge_room) {
    show_error(flight_error::cannot_hold);
    return false;
  }
  const std::int64_t to_barge =
      std::clamp(held.barge_room - held.barge_units, std::int64_t{0}, count);
  ship.*kind.barge_stock += static_cast<std::int32_t>(to_barge);
  ship.*kind.ship_stock += static_cast<std::int32_t>(count - to_barge);
  c.*kind.colony_stock -= static_cast<double>(count);
  show_moved(count, kind, "taken from the planet.");
  return true;
}

// FIG and TRO: S shows the colony's stock, D drops units to it, T takes them from it; the
// colony changes in one locked step, brought up to date first.
void transfer_command(const unit_kind& kind) {
  change_own_colony(flight_error::no_permission, [&kind](colony_record& c) {
    switch (std::toupper(static_cast<unsigned char>(flight().command.words[1][0]))) {
      case 'S':
        show_report({"You currently have",
                     amount_text(std::floor(c.*kind.colony_stock), kind.name).c_str(),
                     "on the planet."});
        return false;
      case 'D':
        return drop_units(c, kind);
      case 'T':
        return take_units(c, kind);
      default:
        show_error(flight_error::invalid_transfer_option);
        return false;
    }
  });
}

}  // namespace

void fighters_command() { transfer_command(fighter_kind); }

void troops_command() { transfer_command(troop_kind); }
