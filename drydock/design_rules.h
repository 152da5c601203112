#pragma once

#include <cstdint>

#include "core/records.h"
#include "core/vocabulary.h"

// The rules a ship is built by: what a dock charges, how many hulls its yards can take, how
// much room the components fill and how the performance figures follow from them.

enum class dock_kind { imperial_world, own_colony, open_colony, team_colony };

// What a dock charges and builds, fixed by its colony when the dock is entered.
struct dock_terms {
  dock_kind kind = dock_kind::imperial_world;
  double price_factor = 1.0;
  int hull_limit = 50;
  bool has_yards = true;
};

dock_terms terms_of_dock(const colony_record& colony, int player);

double hull_price(std::int32_t n);
// One hull more for a ship that has hulls of them.
double next_hull_price(int hulls, double price_factor);
std::int16_t yard_hull_limit(double ship_yards);

// Slots that hold a launcher or tube, damaged ones included.
int installed_launchers(const ship_record& ship);
int installed_tubes(const ship_record& ship);
double volume_occupied(const ship_record& ship);
double free_room(const ship_record& ship);

// Top speed, acceleration and turn from the engines over the hulls.
void recompute_speed(ship_record& ship, int hulls);
// The figures of the ship with or without its barge; shields above the new cap are lowered.
void recompute_performance(ship_record& ship, bool with_barge);
std::int16_t barge_hulls_needed(std::int32_t crew_quarters, std::int32_t fighter_bays);

// Repair prices per unit at each kind of dock.
struct repair_prices {
  double hull_point;
  double tube;
  double launcher;
};
repair_prices repair_prices_at(dock_kind kind);
