/*
 * Starts a colony record from nothing, as an Imperial home world or an ordinary unowned colony.
 * new_colony clears the current colony and copies in the planet's values first, because
 * fill_regular reads the system, planet and habitability from the record. The result stays in
 * game().colony; storing it is left to the caller.
 */
#include "colonies/colony_setup.h"

#include <cstdio>

#include "colonies/economy.h"
#include "colonies/work_force.h"
#include "core/game_state.h"
#include "core/home_worlds.h"
#include "core/vocabulary.h"
#include "door/door.h"

namespace {

void fill_imperial(colony_record& c, const char* name) {
  std::snprintf(c.name, sizeof c.name, "%s", name);
  stock_imperial_world(c);
  c.port_access = port_open_to_all;
  c.owner = owner_imperial;
}

void fill_regular(colony_record& c) {
  c.mining_capacity = 850.0;
  c.refining_capacity = 500.0;
  c.basic_industry_capacity = 950.0;
  c.armaments_capacity = 450.0;
  c.ship_yards_capacity = 450.0;
  c.service_capacity = 950.0;
  c.mining_wanted = 0.18;
  c.refining_wanted = 0.09;
  c.basic_industry_wanted = 0.19;
  c.armaments_wanted = 0.085;
  c.ship_yards_wanted = 0.085;
  c.service_wanted = 0.185;
  c.construction_share = 0.185;
  c.colonists = 5000.0;
  // Has to follow the colonists and the wanted shares, which it turns into workers per industry.
  assign_work_force(c);
  c.torpedoes_threshold = 10.0;
  c.missiles_threshold = 20.0;
  c.fighters_threshold = 50.0;
  c.surface_guns_threshold = 10.0;
  c.probes_threshold = 20.0;
  c.metal_ores_threshold = 15000.0;
  c.max_troops = 1000.0;
  c.surplus = 50.0;
  c.surface_guns = 2.0;
  c.mercenaries = 100.0;
  c.housing = 4000.0;
  c.owner = owner_nobody;
  c.port_access = port_owner_only;
  std::snprintf(c.name, sizeof c.name, "%u.%u", static_cast<unsigned>(c.system),
                static_cast<unsigned>(c.planet));
  // Runs from 50000 at habitability 0 down to 20000 at 100.
  c.loan_left = 50000.0 - c.habitability * 0.01 * 30000.0;
  // Comes last so that it works from the finished record.
  compute_living_standard(c);
}

}  // namespace

void new_colony(int planet, int number) {
  game_state& g = game();
  const planet_entry& world = g.system.planets[static_cast<std::size_t>(planet)];
  colony_record& c = g.colony;
  // Fields that are not set below, such as the taxes, would otherwise keep the previous colony's
  // values.
  c = colony_record{};
  c.metal_rating = world.metal_content;
  c.habitability = world.habitability;
  c.system = g.system.number;
  c.planet = static_cast<std::int16_t>(planet);
  c.number = static_cast<std::int16_t>(number);
  c.last_update = static_cast<std::int32_t>(door_clock().wall_time());
  if (is_home_world(c.system, planet)) {
    fill_imperial(c, home_worlds[static_cast<std::size_t>(c.system)].name);
  } else {
    fill_regular(c);
  }
}
