/*
 * Offers the player a list of places to build at and carries out the purchase at the one picked.
 * The menu is filled from the four home worlds and the colonies the player still holds, and the
 * pressed key is turned back into a site by its position in the key string. The purchase works on
 * the roster in game(): price, explored mark and new ship are set in memory and stored together,
 * and the colony records take on the unpaid part afterwards. The current slot must be set
 * beforehand.
 */
#include "app/build_ship.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/colony_list.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "door/door.h"
#include "drydock/design_rules.h"

namespace {

constexpr const char* home_worlds[] = {"Arconis", "Beldarid", "Corinthis", "Demmerand"};
constexpr int home_world_count = 4;
// Room for the home worlds, the colonies and the return entry; add_item checks no bounds and
// relies on this size.
constexpr int most_items = home_world_count + colonies_per_player + 1;

struct build_site {
  int system;
  int planet;
};

// Parallel arrays: one index gives the text, key and site of an entry. The items point into texts
// of the same object, so a menu is filled in place and passed by reference; a copy would still
// point at the first one's texts.
struct site_menu {
  char texts[most_items][64] = {};
  const char* items[most_items + 1] = {};
  char keys[most_items + 1] = {};
  build_site sites[most_items] = {};
  int count = 0;
};

void add_item(site_menu& m, char key, build_site site, const char* text) {
  std::snprintf(m.texts[m.count], sizeof m.texts[m.count], "%s", text);
  m.items[m.count] = m.texts[m.count];
  m.keys[m.count] = key;
  m.sites[m.count] = site;
  ++m.count;
  // Keeps the list ended by an empty string after each entry; the zero-filled keys are ended by
  // the next unused zero.
  m.items[m.count] = "";
}

// The four Imperial worlds (planet 0 of systems 0-3), then each colony of the player.
void fill_sites(site_menu& m) {
  char text[64];
  for (int world = 0; world < home_world_count; ++world) {
    std::snprintf(text, sizeof text, "%s (Imperial World)", home_worlds[world]);
    add_item(m, static_cast<char>('A' + world), {world, 0}, text);
  }
  // Colony keys go on after A to D of the home worlds. A skipped colony uses up no letter.
  char key = 'E';
  for (const std::int16_t number : game().roster.colonies) {
    // The lines below read game().colony, so they rely on this check having brought in the record
    // of this number.
    if (!colony_entry_held(game().current_slot, number)) continue;
    const colony_record& c = game().colony;
    // A colony record that names no real planet cannot be built at.
    if (c.system < 0 || c.system >= star_count || c.planet < 0 || c.planet >= planets_per_system) {
      continue;
    }
    std::snprintf(text, sizeof text, "%s (Star System %u, Planet %u)", c.name,
                  static_cast<unsigned>(c.system), static_cast<unsigned>(c.planet));
    add_item(m, key++, {c.system, c.planet}, text);
  }
  // The site is a filler: build_ship returns on 'R' before it looks one up.
  add_item(m, 'R', {0, 0}, "Return to Central Command without building a ship");
}

// The bank pays what it can of the price; the part it could not cover is returned.
double pay_for_ship(double& bank_credits) {
  // With 12000 credits, 2000 stay and 0 is returned; with 4000, the account is emptied and 6000 is
  // returned.
  if (bank_credits >= new_ship_cost) {
    bank_credits -= new_ship_cost;
    return 0.0;
  }
  const double shortfall = new_ship_cost - bank_credits;
  bank_credits = 0.0;
  return shortfall;
}

// Each colony's share is added in one locked step, and only while the colony is still the
// player's.
void spread_debt_over_colonies(double shortfall) {
  if (shortfall <= 0.0) return;
  const std::int16_t slot = game().current_slot;
  // The numbers are gathered first because the share depends on how many colonies are held.
  std::vector<std::int16_t> held;
  for (const std::int16_t number : game().roster.colonies) {
    if (colony_entry_held(slot, number)) held.push_back(number);
  }
  if (held.empty()) return;
  // With 6000 unpaid and three colonies, each owes 2 * 6000 / 3 = 4000 more. The share of a colony
  // lost before its update is not passed on to the others.
  const double share = 2.0 * shortfall / static_cast<double>(held.size());
  for (const std::int16_t number : held) {
    update_colony_record(number, [slot, share](colony_record& c) {
      if (c.owner == slot) c.loan_left += share;
    });
  }
}

}  // namespace

void place_new_ship(int system, int planet) {
  // The position and system number below come from game().system, so the system is loaded first.
  // The ship is changed in memory only; the caller stores the roster.
  load_system(system);
  game_state& g = game();
  const planet_entry& at = g.system.planets[static_cast<std::size_t>(planet)];
  ship_record& s = g.roster.ship;
  s.hulls = 3;
  s.fuel_tanks = 2;
  s.x = at.x;
  s.y = at.y;
  s.system = g.system.number;
  s.planet = static_cast<std::int16_t>(planet);
  s.course = 0;
  s.heading = 0;
  // Power, shields and hull points are multiples of the hull count, which must be set before them:
  // 3 hulls give 2400 engine power, 30000 shield power and 300 hull points.
  s.engine_power = 800 * s.hulls;
  recompute_speed(s, s.hulls);
  s.nav_lock = 0;
  s.nav_target_x = 1000;
  s.nav_target_y = 1000;
  s.nav_target_system = no_system;
  s.leaving_system = 0;
  s.fuel = s.fuel_tanks * 250000;
  s.speed = 0;
  s.target_speed = 0;
  s.object_type = 1;
  s.target_uid = 0;
  s.target_id = 0;
  s.object_uid = 0;
  s.elapsed = 0;
  s.owner = g.current_slot;
  s.object_count = 0;
  s.free = 0;
  s.stamp_time = static_cast<std::int32_t>(door_clock().wall_time());
  s.shield_power = 10000 * s.hulls;
  s.fore_shield_level = s.shield_power / s.hulls;
  s.aft_shield_level = s.shield_power / s.hulls;
  s.fore_shields = 0;
  s.aft_shields = 0;
  s.hull_points = 100 * s.hulls;
  s.torpedoes = 5;
  s.missiles = 20;
  s.probes = 20;
  s.mercenaries = 0;
  s.fighters = 0;
  s.credits = 0.0;
  s.crew_quarters = 1;
  s.fighter_bays = 1;
  s.reload_clock = 0;
  s.torpedo_tubes = {0, 255, 255, 255};
  s.missile_launchers = {0, 255, 255};
  s.barge_engaged = 0;
  s.barge_planet = -1;
  s.barge_hulls = 0;
  s.barge_crew_quarters = 0;
  s.barge_mercenaries = 0;
  s.barge_fighter_bays = 0;
  s.barge_fighters = 0;
}

void buy_ship_at(int system, int planet) {
  roster_record& r = game().roster;
  r.explored[static_cast<std::size_t>(system)] = 1;
  const double shortfall = pay_for_ship(r.bank_credits);
  place_new_ship(system, planet);
  store_roster();
  spread_debt_over_colonies(shortfall);
}

void build_ship() {
  load_roster();
  site_menu m;
  fill_sites(m);
  char title[64];
  menu_title(title, sizeof title, "Pick a planet to build your ship at:", game().is_sysop);
  for (;;) {
    set_expert_allowed(false);
    set_exit_prompt_shown(false);
    const int key = run_menu("", title, m.items, m.keys, 0, 3, 1, 15, 7);
    if (key == key_escape) {
      confirm_exit(22);
      continue;
    }
    if (key == 'R') return;
    const char* chosen = std::strchr(m.keys, key);
    if (chosen == nullptr) continue;
    // The place of the key is the index of the site: 'C' is the third key, so sites[2], planet 0
    // of system 2.
    const build_site site = m.sites[chosen - m.keys];
    buy_ship_at(site.system, site.planet);
    set_exit_prompt_shown(true);
    return;
  }
}
