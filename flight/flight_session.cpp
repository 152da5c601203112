#include "flight/flight_session.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/data_files.h"
#include "core/game_state.h"
#include "door/door.h"
#include "flight/command_line.h"
#include "flight/commands.h"
#include "flight/display.h"
#include "flight/flight_clock.h"
#include "flight/flight_state.h"
#include "flight/world_tick.h"

namespace {

constexpr std::int16_t missile_type = 2;
constexpr std::int32_t perimeter_on_entry = 15000;

// Where on the monotonic clock each wall-clock second begins, learnt from readings of both,
// so that the loop can sleep until the very second a world tick falls due.
class second_marks {
 public:
  // Keeps the mark while readings agree with it and learns it anew when one does not. If second
  // 100 is first seen at 5400 ms, second 101 is expected at 6400; seeing it at 6100 moves the mark
  // to 6100, closer to the true start.
  void observe(std::int32_t second, std::int64_t ms) {
    if (!known_ || ms < start_of(second) || ms >= start_of(second) + 1000) {
      base_second_ = second;
      base_ms_ = ms;
      known_ = true;
    }
  }
  std::int64_t start_of(std::int32_t second) const {
    return base_ms_ + (std::int64_t{second} - base_second_) * 1000;
  }

 private:
  bool known_ = false;
  std::int32_t base_second_ = 0;
  std::int64_t base_ms_ = 0;
};

int first_free_entry() {
  const auto& objects = flight().objects;
  for (int slot = 0; slot < flight_object_count; ++slot) {
    if (objects[static_cast<std::size_t>(slot)].free != 0) return slot;
  }
  return no_own_slot;
}

void reset_popups_and_letters() {
  flight_state& f = flight();
  close_shared_file(f.popups.help_file);
  f.popups = {};
  f.display.letters = {};
  f.display.letters_shown = {};
  f.leave_requested = false;
}

void put_ship_in_table(int slot) {
  flight_state& f = flight();
  game_state& g = game();
  ship_record& ship = g.roster.ship;
  f.own_slot = static_cast<std::int16_t>(slot);
  ship.free = 0;
  ship.object_uid = f.next_uid++;
  ship.owner = g.current_slot;
  ship.elapsed = 0;
  ship.stamp_time = flight_now();
  // Copied after the fields above are set, so table and record start out equal; from here on the
  // table entry is the one that moves.
  own_object() = static_cast<const space_object&>(ship);
  store_roster();
}

void place_in_system() {
  space_object& ship = own_object();
  // A ship outside a system keeps its stored position, as does one whose planet number is out of
  // range. Otherwise the system must be loaded first, because the planet's coordinates are read
  // from it.
  if (ship.system == no_system) return;
  load_system(ship.system);
  if (ship.planet < 0 || ship.planet >= planets_per_system) return;
  const planet_entry& planet = game().system.planets[static_cast<std::size_t>(ship.planet)];
  ship.x = planet.x;
  ship.y = planet.y;
}

void welcome() {
  const game_state& g = game();
  const index_entry& me = g.index[static_cast<std::size_t>(g.current_slot)];
  clear_messages();
  set_message(0, "Welcome to the USS %s,", me.ship_name);
  set_message(1, "Captain %s!", me.captain_name);
  if (in_orbit(false))
    set_message(3, "In orbit above Planet %u.", static_cast<unsigned>(own_object().planet));
  show_messages(6);
  draw_changes();
}

void tick_and_guard() {
  world_tick();
  perimeter_check();
}

bool flight_over() {
  const flight_state& f = flight();
  if (f.leave_requested) return true;
  // A destroyed ship does not end the flight while a listing is in progress (page_kind 2 or more),
  // so the player can finish it.
  return f.popups.page_kind <= 1 && game().roster.ship.hull_points == 0;
}

// Without a command: a tick once the world timer has gathered a period, else a wait for a key
// or the second the next tick is due, whichever comes first. Every idle pass ends in one of
// the two, so the loop never spins: commands still pending behind an open listing wait here
// with everything else until the listing's Enter.
void idle_pass(second_marks& marks) {
  flight_timer& timer = flight().world_timer;
  timer.accumulated += elapsed_hundredths(timer);
  if (timer.accumulated >= full_period) {
    tick_and_guard();
    timer.accumulated = 0;
    return;
  }
  clock_source& clock = door_clock();
  const std::int64_t now_ms = clock.monotonic_ms();
  marks.observe(flight_now(), now_ms);
  const std::int32_t due = timer.last_time + seconds_to_full_period(timer);
  wait_for_key_watching_activity(std::max<std::int64_t>(1, marks.start_of(due) - now_ms),
                                 flight().command.last_key_time);
}

void flight_loop() {
  flight_state& f = flight();
  second_marks marks;
  while (!flight_over()) {
    // Renewed on every pass, so an exit at any point finds whether the ship was in orbit at the
    // last one.
    game().unauthorized_exit = !in_orbit(false);
    if (!poll_command_line()) {
      idle_pass(marks);
      continue;
    }
    dispatch_command(parse_command());
    if (f.leave_requested) break;
    tick_and_guard();
    // The idle count starts again after the tick that followed the command.
    f.world_timer.accumulated = 0;
    f.world_timer.last_time = flight_now();
  }
}

void leave_flight() {
  flight_state& f = flight();
  roster_record& roster = game().roster;
  if (roster.ship.hull_points == 0) ++roster.deaths;
  store_own_ship();
  set_time_warning_handler(nullptr);
  own_object().free = 1;
  f.own_slot = no_own_slot;
  close_shared_file(f.popups.help_file);
  f.popups.help_file = {};
}

}  // namespace

void free_missiles() {
  for (space_object& object : flight().objects) {
    if (object.object_type == missile_type) object.free = 1;
  }
}

void run_flight() {
  flight_state& f = flight();
  set_time_warning_handler(flight_time_handler);
  f.air_superiority = false;
  reset_command_line();
  reset_popups_and_letters();
  // Done before the search for a slot, so entries held by old missiles can take the ship.
  free_missiles();
  load_roster();
  const int slot = first_free_entry();
  if (slot == no_own_slot) {
    // The handler was set at the top, so this early return has to withdraw it as leave_flight
    // would.
    set_time_warning_handler(nullptr);
    return;
  }
  put_ship_in_table(slot);
  reset_flight_timers();
  restamp_objects();
  f.perimeter = perimeter_on_entry;
  place_in_system();
  full_redraw();
  welcome();
  flight_loop();
  leave_flight();
}
