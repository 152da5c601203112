// One world tick of a full flight object table (15 computer ships chasing the player's ship in
// interstellar space, missiles and probes in flight, 250 entries in use), beside the movement
// step of the same table alone, as a ratio, and the computer ships' step alone. The goal of a
// 20 us tick, where the movement step takes 16 us, is a tick within 1.25 times the step.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <string>

#include "bench/flight_bench_session.h"
#include "bench/goal.h"
#include "core/angles.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "door/door.h"
#include "door/testing/fake_clock.h"
#include "door/testing/fake_connection.h"
#include "flight/display.h"
#include "flight/enemies.h"
#include "flight/flight_clock.h"
#include "flight/flight_navigation.h"
#include "flight/flight_state.h"
#include "flight/movement_events.h"
#include "flight/world_tick.h"
#include "tests/support/dice.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr int table_size = 250;
constexpr std::int32_t centre = 50000;

// Both files get the same 24 empty lines, so the frames add no text of their own to the display.
void write_frames() {
  std::string frame;
  for (int row = 0; row < 24; ++row) frame += "\r\n";
  for (const char* name : {"flight-r.asc", "flight-s.asc"}) write_file(name, frame);
}

// The player's ship in interstellar space with shields that hold every hit, so that it flies
// on through every round and the computer ships keep firing at it; the recharge holds each
// level to the shield power per hull, so the power is what keeps the levels up.
void set_up_player() {
  game_state& g = game();
  std::strcpy(g.index[0].ship_name, "Enterprise");
  ship_record& ship = g.roster.ship;
  ship.x = centre;
  ship.y = centre;
  ship.system = no_system;
  ship.planet = no_planet;
  ship.object_type = ship_object;
  ship.speed = 300;
  ship.target_speed = 300;
  ship.max_warp = 800;
  ship.acceleration = 200;
  ship.engine_power = 800;
  ship.fuel = 2000000000;
  ship.hulls = 3;
  ship.hull_points = 300;
  ship.shield_power = 300000000;
  ship.fore_shields = 1;
  ship.aft_shields = 1;
  ship.fore_shield_level = 100000000;
  ship.aft_shield_level = 100000000;
  ship.torpedo_tubes = {0, 255, 255, 255};
  ship.missile_launchers = {0, 255, 255};
}

// The fields missiles and probes share; the caller adds the target. The index i spreads the
// objects along a line, from (10000, 90000) for i = 0 to (79900, 43400) for i = 233, and gives
// each its own uid.
space_object small_object(int i, std::int16_t type, std::int32_t now) {
  space_object o;
  o.object_type = type;
  o.owner = 0;
  o.object_count = 1;
  o.system = no_system;
  o.planet = no_planet;
  o.x = 10000 + i * 300;
  o.y = 90000 - i * 200;
  o.max_warp = 2000;
  o.max_turn = 150;
  o.acceleration = 500;
  o.engine_power = 2000;
  o.fuel = 5000;
  o.speed = 1000;
  o.target_speed = 2000;
  o.nav_lock = 1;
  o.object_uid = 10000 + i;
  o.stamp_time = now;
  o.free = 0;
  return o;
}

// Computer ships 0-14 around the player, the player at entry 15, then missiles chasing the
// computer ships and probes flying to stars in the rest of the table.
void set_up_table() {
  flight_state& f = flight();
  // The number of enemies has to be set before the ships are created; the loop below then
  // overrides their positions.
  settings().computer_enemies = computer_ship_limit;
  create_computer_ships();
  const std::int32_t now = flight_now();
  for (int i = 0; i < computer_ship_limit; ++i) {
    space_object& ship = computer_ship_object(i);
    // Three rows of five, 1500 apart and centred on the player: ship 0 is at (47000, 48500), ship
    // 14 at (53000, 51500).
    ship.x = centre + (i % 5 - 2) * 1500;
    ship.y = centre + (i / 5 - 1) * 1500;
    computer_ship(i).launchers = {1, 2, 0};
  }
  f.own_slot = computer_ship_limit;
  // Copies only the space_object part of the ship record into the table, so set_up_player has to
  // run first.
  own_object() = static_cast<const space_object&>(game().roster.ship);
  own_object().free = 0;
  own_object().owner = 0;
  own_object().stamp_time = now;
  // Entries 16 to 249 take i = 0 to 233: 117 missiles at even i and 117 probes at odd i. With 15
  // computer ships and the player that makes 250.
  for (int slot = computer_ship_limit + 1; slot < table_size; ++slot) {
    const int i = slot - computer_ship_limit - 1;
    const bool missile = i % 2 == 0;
    space_object o = small_object(i, missile ? missile_object : probe_object, now);
    if (missile) {
      // Although i is even here, the remainder by 15 reaches each computer ship: i = 14 chases
      // ship 14, i = 16 ship 1.
      const int chased = i % computer_ship_limit;
      o.target_id = computer_ship_object(chased).owner;
      o.target_uid = computer_ship_object(chased).object_uid;
    } else {
      // Steps of 7 spread the probes over different stars. The coordinates are copied, so the
      // stars have to be placed before the table is built.
      o.nav_target_system = static_cast<std::int16_t>(i * 7 % star_count);
      const star_position& star = game().stars[static_cast<std::size_t>(o.nav_target_system)];
      o.nav_target_x = star.x;
      o.nav_target_y = star.y;
    }
    f.objects[static_cast<std::size_t>(slot)] = o;
  }
}

using nanoseconds = std::chrono::duration<double, std::nano>;

// The state put back before each timed round: the object table, the enemy records, the player's
// ship and the uid counter. Whatever else a pass changes carries over into the next round.
struct snapshot {
  std::array<space_object, flight_object_count> objects;
  std::array<enemy_record, computer_ship_limit> enemies;
  ship_record ship;
  std::int32_t next_uid;
};

snapshot take_snapshot() {
  const flight_state& f = flight();
  return {f.objects, f.enemies, game().roster.ship, f.next_uid};
}

// The snapshot again, every object last moved one update period ago.
void restore(const snapshot& s) {
  flight_state& f = flight();
  f.objects = s.objects;
  // Read after the clock was advanced. With the stamps from the snapshot, the time since the last
  // move would grow by a second each round and the rounds would not do equal work.
  const std::int32_t period_ago =
      flight_now() - static_cast<std::int32_t>(settings().update_threshold);
  for (space_object& o : f.objects) o.stamp_time = period_ago;
  f.enemies = s.enemies;
  game().roster.ship = s.ship;
  f.next_uid = s.next_uid;
}

// The mean time of pass over rounds, each from the snapshot a second later. Round n rolls the
// dice of seed n every time, so that every run replays the same battles.
template <class Pass>
double time_rounds(const snapshot& start, scoped_fake_clock& time, fake_connection& line,
                   int rounds, Pass pass) {
  nanoseconds total{0};
  for (int round = 0; round < rounds; ++round) {
    const seeded_dice dice(static_cast<unsigned>(round) + 1);
    time.clock.advance(1000);
    restore(start);
    const auto begin = std::chrono::steady_clock::now();
    pass();
    total += std::chrono::steady_clock::now() - begin;
    line.take_sent();
  }
  return total.count() / rounds;
}

void world_tick_full_table(benchmark::State& state) {
  flight_bench_session session;
  fake_connection& line = session.line;
  settings() = game_settings{};
  compute_angle_tables(game().angles);
  for (int n = 0; n < star_count; ++n) {
    game().stars[static_cast<std::size_t>(n)] = {1000 + 97 * n % 98000, 2000 + 89 * n % 97000};
  }
  write_frames();
  set_up_player();
  {
    // The same computer ships (numbers, hulls, shields) in every run.
    const seeded_dice dice(1);
    set_up_table();
    full_redraw();
  }
  line.take_sent();
  const snapshot start = take_snapshot();
  constexpr int rounds = 200;
  double ticked = 0;
  double moved = 0;
  double acted = 0;
  for (auto _ : state) {
    const double ticked_now = time_rounds(start, session.time, line, rounds, [] { world_tick(); });
    keep_quickest(ticked, ticked_now);
    keep_quickest(moved,
                  time_rounds(start, session.time, line, rounds, [] { move_flight_objects(); }));
    keep_quickest(acted,
                  time_rounds(start, session.time, line, rounds, [] { computer_ships_act(); }));
    state.SetIterationTime(ticked_now * 1e-9);
  }
  int used = 0;
  for (const space_object& o : start.objects) used += o.free == 0 ? 1 : 0;
  state.counters["entries_used"] = used;
  state.counters["world_tick_ns"] = ticked;
  state.counters["move_all_ns"] = moved;
  state.counters["computer_ships_ns"] = acted;
  bench_goals::check("world tick vs the movement step of its table", ticked, moved, 1.25);
}

BENCHMARK(world_tick_full_table)->Iterations(10)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

VL_BENCHMARK_MAIN_WITH_GOALS()
