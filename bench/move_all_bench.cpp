// One movement step of a full flight object table (250 moving ships, missiles and probes in
// interstellar space and in star systems) with the objects in systems spread over ten systems,
// so the warp checks of those leaving borrow other systems' records, beside the same step with
// them all in the player's system; the goal is at most twice the one-system step. Beside them
// the floor: a loop that only touches each entry.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>

#include "bench/goal.h"
#include "core/angles.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "core/records_codec.h"
#include "core/settings.h"
#include "flight/movement.h"
#include "flight/star_systems.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr std::size_t table_size = 250;
constexpr std::int16_t player_system = 3;

// Every callback returns without touching the object or the files, so a pass times the movement
// step alone and not the work a game would do on its events.
class steady_events final : public movement_events {
 public:
  void report(const std::vector<std::string>&, int) override {}
  void ship_upkeep(space_object&) override {}
  bool track_target(space_object&) override { return true; }
  void missile_hit(space_object&) override {}
  void share_explored() override {}
};

// Builds one record per star, back to back in number order, and writes them in one go. The four
// planets sit in a row at y 50000: orbit 100 gives x 50000 + 200 + 100 = 50300, orbit 400 gives
// 50900.
void write_systems() {
  std::string bytes;
  for (int n = 0; n < star_count; ++n) {
    star_system s;
    s.number = static_cast<std::int16_t>(n);
    for (std::size_t p = 0; p < 4; ++p) {
      s.planets[p].exists = 1;
      s.planets[p].orbit = static_cast<std::int32_t>(100 * (p + 1));
      s.planets[p].x = 50000 + s.planets[p].orbit * 2 + 100;
      s.planets[p].y = 50000;
    }
    const auto record = encode(s);
    bytes.append(record.begin(), record.end());
  }
  write_file("VLPlanet.DAT", bytes);
}

// Everything follows from the index, so each run gets the same table. 37 and 53 share no factor
// with 360, so no two of the 250 entries have the same course or the same heading. The stamp lies
// 10 behind now, which leaves the step time to make up.
space_object moving_object(std::size_t i, std::int16_t type, std::int32_t now) {
  space_object o;
  o.object_type = type;
  o.owner = static_cast<std::int16_t>(type == 1 ? 100 + i : 1);
  o.object_count = 1;
  o.course = static_cast<std::int16_t>(i * 37 % 360);
  o.heading = static_cast<std::int16_t>((i * 53 + 90) % 360);
  o.max_turn = type == 1 ? 60 : 150;
  o.acceleration = type == 1 ? 200 : 500;
  o.max_warp = type == 1 ? 800 : 2000;
  o.engine_power = type == 1 ? 800 : 2000;
  o.fuel = 1000000;
  o.nav_lock = i % 3 == 0 ? 0 : 1;
  o.stamp_time = now - 10;
  return o;
}

// Ships, missiles and probes: the first 150 in interstellar space flying to far points and
// stars, the rest in systems, some at warp-entry speed on their way out.
std::array<space_object, table_size> full_table(bool one_system, std::int32_t now) {
  std::array<space_object, table_size> table;
  for (std::size_t i = 0; i < table_size; ++i) {
    // Of every five entries, the first three are type 1, the fourth type 2 and the fifth type 5:
    // 150, 50 and 50 in the whole table.
    const std::int16_t type = i % 5 == 3 ? 2 : (i % 5 == 4 ? 5 : 1);
    space_object o = moving_object(i, type, now);
    const auto spread = static_cast<std::int32_t>(i * 397 % 90000);
    if (i < 150) {
      o.system = no_system;
      o.x = 5000 + spread;
      o.y = 95000 - spread;
      o.speed = 400;
      o.nav_target_x = (o.x + 40000) % 99000;
      o.nav_target_y = (o.y + 30000) % 99000;
      o.nav_target_system = static_cast<std::int16_t>(i % 2 == 0 ? i : no_system);
    } else {
      // The only field that depends on one_system, so both tables ask for the same flying and
      // differ just in where it happens. Spread out, entries 150 to 249 put ten objects in each of
      // systems 0 to 9.
      o.system = one_system ? player_system : static_cast<std::int16_t>(i % 10);
      o.planet = no_planet;
      o.x = 45000 + spread % 10000;
      o.y = 44000;
      o.speed = i % 2 == 0 ? 950 : 300;
      // A multiple of 4 is even, so each entry leaving its system also has the speed of 950 set
      // above.
      o.leaving_system = i % 4 == 0 ? 1 : 0;
      o.nav_target_x = 53000;
      o.nav_target_y = 56000;
      o.nav_target_system = type == 2 ? o.system : no_system;
    }
    table[i] = o;
  }
  // Entry 0 was built in interstellar space with owner 100; both layouts move it to the player's
  // system, while its position and target stay as they were.
  table[0].system = player_system;
  table[0].owner = 1;
  table[0].object_type = 1;
  return table;
}

using nanoseconds = std::chrono::duration<double, std::nano>;

// Mean nanoseconds of one pass; rounds must be above zero, and pass must work on the same table
// that is given here.
template <class Pass>
double time_passes(const std::array<space_object, table_size>& start,
                   std::array<space_object, table_size>& table, int rounds, Pass pass) {
  nanoseconds total{0};
  for (int round = 0; round < rounds; ++round) {
    // Restored before the clock starts: the copy isn't timed, and each pass moves the same objects
    // from the same places instead of flying on from the last round.
    table = start;
    const auto begin = std::chrono::steady_clock::now();
    pass();
    total += std::chrono::steady_clock::now() - begin;
    benchmark::DoNotOptimize(table.data());
  }
  return total.count() / rounds;
}

// Each layout has its own system records, so neither finds what the other left there. Only the
// table is restored between rounds; systems carries over.
struct step_world {
  std::array<space_object, table_size> start;
  std::array<space_object, table_size> table;
  system_records systems;
};

void move_all_full_table(benchmark::State& state) {
  scratch_dir dir;
  // Comes first, since it would wipe the angle tables and star positions filled in below.
  game() = game_state{};
  compute_angle_tables(game().angles);
  for (int n = 0; n < star_count; ++n) {
    game().stars[static_cast<std::size_t>(n)] = {1000 + 97 * n % 98000, 2000 + 89 * n % 97000};
  }
  write_systems();
  const std::int32_t now = 1700000000;
  step_world spread;
  step_world gathered;
  spread.start = full_table(false, now);
  gathered.start = full_table(true, now);
  steady_events events;
  const auto step_of = [&](step_world& world) {
    return [&world, &events, now] {
      // Both calls are inside the timed pass, in either layout, so the switch back to the player's
      // system counts equally on both sides of the ratio.
      move_all({world.table, 0, now, &events, &world.systems});
      use_system(player_system);
    };
  };
  constexpr int rounds = 200;
  double several = 0;
  double one = 0;
  double touched = 0;
  // The three loops take turns within each iteration, so a slow spell of the machine doesn't fall
  // on one layout alone.
  for (auto _ : state) {
    load_system(player_system);
    const double several_now = time_passes(spread.start, spread.table, rounds, step_of(spread));
    const double one_now = time_passes(gathered.start, gathered.table, rounds, step_of(gathered));
    const double touched_now = time_passes(gathered.start, gathered.table, rounds, [&] {
      for (space_object& o : gathered.table) {
        if (o.free == 0) o.elapsed += 1;
        // Makes the compiler treat memory as used after each entry, so it can't merge or drop the
        // stores.
        benchmark::ClobberMemory();
      }
    });
    keep_quickest(several, several_now);
    keep_quickest(one, one_now);
    keep_quickest(touched, touched_now);
    // Nanoseconds of one averaged step to seconds: 50000 becomes 0.00005, shown as 50 us. The
    // other two loops appear only in the counters.
    state.SetIterationTime(several_now * 1e-9);
  }
  state.counters["several_systems_ns"] = several;
  state.counters["one_system_ns"] = one;
  state.counters["floor_ns"] = touched;
  bench_goals::check("move_all: objects in ten systems vs one", several, one, 2.0);
}

BENCHMARK(move_all_full_table)->Iterations(10)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

VL_BENCHMARK_MAIN_WITH_GOALS()
