#include "flight/assault_commands.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>

#include "colonies/colony_report.h"
#include "colonies/economy.h"
#include "combat/assault.h"
#include "combat/assault_report.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "core/vocabulary.h"
#include "door/door.h"
#include "flight/commands.h"
#include "flight/damage.h"
#include "flight/display.h"
#include "flight/errors.h"
#include "flight/flight_session.h"
#include "flight/flight_state.h"
#include "flight/world_tick.h"

namespace {

constexpr int fighter_page_kind = 7;
constexpr int troop_page_kind = 8;
constexpr long troops_per_fighter = 100;

// The colony on the planet the ship orbits, or no_colony.
int orbited_colony() {
  const space_object& ship = own_object();
  if (ship.planet < 0 || ship.planet >= planets_per_system) return no_colony;
  load_system(ship.system);
  const planet_entry& planet = game().system.planets[static_cast<std::size_t>(ship.planet)];
  if (planet.exists == 0 || planet.colony < 0 || planet.colony >= game().colony_count) {
    return no_colony;
  }
  return planet.colony;
}

// Loads and updates the orbited colony; false, after the error, when there is none.
bool colony_in_reach(int& number) {
  number = orbited_colony();
  if (number == no_colony) {
    show_error(flight_error::no_colony_here);
    return false;
  }
  update_colony(number, false);
  return true;
}

// Another owner's colony, or an error: nobody's has no one to fight, one's own is not attacked.
bool hostile_colony() {
  const std::int16_t owner = game().colony.owner;
  if (owner == owner_nobody) {
    show_error(flight_error::no_colony_here);
    return false;
  }
  if (owner == game().current_slot) {
    show_error(flight_error::your_colony);
    return false;
  }
  return true;
}

// The amount word: A for all that is available, else a number.
long requested(long available) {
  const char* word = flight().command.words[1];
  if (is_all_word(word)) return available;
  return read_whole(word);
}

void popup(int colour, const char* first, const char* second, int alert_line = -1,
           const char* alert = "") {
  clear_messages();
  set_message(0, "%s", first);
  set_message(1, "%s", second);
  if (alert_line >= 0) set_message(alert_line, "%s", alert);
  show_messages(colour);
}

bool fighters_ready(long fighters) {
  const ship_record& ship = game().roster.ship;
  if (fighters <= 0 || fighters > fighters_available(ship)) {
    popup(1, "\a>> You do not have    <<", ">> that many fighters <<");
    return false;
  }
  const long crews = crew_per_fighter * fighters;
  if (troops_available(ship) < crews) {
    char need[40];
    std::snprintf(need, sizeof need, "You need %ld", crews);
    popup(1, need, "troops to man the fighters.", 3, "\a>> Attack aborted <<");
    return false;
  }
  return true;
}

bool troops_ready(long troops) {
  const ship_record& ship = game().roster.ship;
  if (troops <= 0 || troops > troops_available(ship)) {
    popup(1, "\a>> You do not have  <<", ">> that many troops <<");
    return false;
  }
  if (troops > troops_per_fighter * fighters_available(ship)) {
    popup(1, "\a>> Only 100 troops can   <<", ">> fit into each fighter <<");
    return false;
  }
  return true;
}

// A colony that can neither man a fighter nor a gun gives up its air space without a fight.
bool air_space_open(const colony_record& colony) {
  const bool no_fighters = colony.mercenaries < 2.0 || colony.fighters < 1.0;
  const bool no_guns = colony.mercenaries < 5.0 || colony.surface_guns < 1.0;
  return no_fighters && no_guns;
}

// The owner as the battle began hears of it, when a player holds the colony.
void send_transcript(std::int16_t owner, const colony_record& colony, const battle_report& report) {
  if (owner < 0) return;
  const game_state& g = game();
  const char* attacker = g.index[static_cast<std::size_t>(g.current_slot)].captain_name;
  send_colony_report(owner, transcript_message(colony.name, colony.system, colony.planet, attacker,
                                               report.transcript_lines()));
}

// Refusals and the battle itself run inside one lock of the colony file, so the colony fought
// over is the one stored and no other node changes it meanwhile.
bool fight_for_air(battle_report& report, std::int16_t& owner, fighter_attack_result& result) {
  colony_store_batch batch;
  int number = no_colony;
  if (!colony_in_reach(number) || !hostile_colony()) return false;
  const long fighters = requested(fighters_available(game().roster.ship));
  if (!fighters_ready(fighters)) return false;
  popup(6, "Attack has been launched.", "");
  page_begin(fighter_page_kind);
  owner = game().colony.owner;
  result = fighter_attack(fighters, game().colony, game().roster.ship, report);
  store_colony(number);
  return true;
}

bool land_troops(battle_report& report, bool air_superiority, std::int16_t& owner) {
  colony_store_batch batch;
  int number = no_colony;
  if (!colony_in_reach(number)) return false;
  colony_record& colony = game().colony;
  if (!air_superiority && !air_space_open(colony)) {
    popup(1, "\a>> You must have air <<", ">> superiority first <<");
    return false;
  }
  if (!hostile_colony()) return false;
  const long troops = requested(troops_available(game().roster.ship));
  if (!troops_ready(troops)) return false;
  popup(6, "Occupation attempt", "has been launched.");
  page_begin(troop_page_kind);
  owner = colony.owner;
  // The stored record brings in the colonies other nodes took from or gave to the player.
  store_own_ship();
  troop_landing(troops, colony, game().roster.ship, report);
  store_colony(number);
  store_own_ship();
  return true;
}

}  // namespace

void attack_command() {
  if (!in_orbit(true)) return;
  battle_report report(page_line);
  std::int16_t owner = owner_nobody;
  fighter_attack_result result;
  if (!fight_for_air(report, owner, result)) return;
  send_transcript(owner, game().colony, report);
  if (result.shot_down) {
    fire_at_ship(result.shots_at_ship, game().roster.ship, surface_gun_hit, world_tick);
  } else {
    world_tick();
  }
  page_fill();
  finish_listing();
  flight().air_superiority = result.air_superiority;
  store_own_ship();
}

void occupy_command() {
  flight_state& f = flight();
  const bool air_superiority = f.air_superiority;
  f.air_superiority = false;
  if (!in_orbit(true)) return;
  battle_report report(page_line);
  std::int16_t owner = owner_nobody;
  if (!land_troops(report, air_superiority, owner)) return;
  send_transcript(owner, game().colony, report);
  page_fill();
  world_tick();
  finish_listing();
}
