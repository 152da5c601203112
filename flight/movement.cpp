/*
 * Moves each used table entry by the wall time since its own stamp. A step takes the elapsed time,
 * steers, turns, changes speed and then either ends the journey or pays fuel and travels. The
 * stages hand results on through the object itself (elapsed, heading, course, speed,
 * leaving_system), so their order matters. Weapon hits, target tracking, ship upkeep and messages
 * go out through the context's events, and an entry can be freed in the middle of its step.
 */
#include "flight/movement.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/settings.h"
#include "flight/arrival.h"
#include "flight/autonav.h"
#include "flight/navigation.h"
#include "flight/report_line.h"
#include "flight/star_systems.h"
#include "flight/warp.h"

namespace {

constexpr std::int32_t missile_sublight = 999;
constexpr std::int32_t arrival_margin = 50;
constexpr std::int64_t fuel_per_power = 19200;

// A quantity per update period scaled to the step's elapsed hundredths of a period.
std::int32_t per_step(std::int32_t rate, const space_object& object) {
  // The product is formed in 64 bits before it is cut back. A rate of 30 over half a period
  // (elapsed 50) gives 15; fractions are dropped, so a rate of 1 gives 0.
  return saturate(std::int64_t{rate} * object.elapsed / 100);
}

bool small_object(const space_object& object) {
  return object.object_type == missile_object || object.object_type == probe_object;
}

// Missiles, probes and ships under AutoNav fly to a navigation target.
bool steered(const space_object& object) {
  return small_object(object) || (object.object_type == ship_object && object.nav_lock != 0);
}

void free_entry(space_object& object) { object.free = 1; }

// Losses of objects that are not the player's pass without a message.
void tell_owner(const movement_context& context, const space_object& object,
                const std::vector<std::string>& lines, int colour) {
  if (context.owned_by_player(object)) context.events->report(lines, colour);
}

// to_target: distance() to the navigation target, while not leaving a system.
void aim(space_object& object, std::int32_t to_target) {
  const angle_tables& angles = game().angles;
  // While leaving a system the heading runs from the star's centre through the object, straight
  // outward, and the navigation target is ignored.
  object.heading = static_cast<std::int16_t>(
      object.leaving_system != 0 ? bearing(angles, object.x, object.y, star_centre, star_centre)
                                 : bearing_at(angles, object.nav_target_x, object.nav_target_y,
                                              object.x, object.y, to_target));
}

// Points a missile at its target and a probe in a system outward, or frees a missile whose target
// is gone; false then.
bool steer_small_object(const movement_context& context, space_object& object) {
  if (object.object_type == missile_object) {
    if (!context.events->track_target(object)) {
      tell_owner(context, object,
                 object.object_count > 1
                     ? std::vector<std::string>{"A pair of your missiles have lost",
                                                "their target and self-destruct."}
                     : std::vector<std::string>{"One of your missiles has lost",
                                                "its target and self-destructs."},
                 report_colour);
      free_entry(object);
      return false;
    }
    // The target may have changed systems since the last step, so this is decided anew after each
    // successful tracking.
    if (in_star_system(object) && object.nav_target_system != object.system) {
      object.leaving_system = 1;
    }
  } else if (in_star_system(object)) {
    object.leaving_system = 1;
  }
  return true;
}

// A ship flown by hand keeps the target speed it was given; missiles, probes and ships under
// AutoNav get a new one each step.
void change_speed(space_object& object, std::int32_t to_target) {
  if (object.object_type == missile_object) {
    object.target_speed = in_star_system(object) ? missile_sublight : object.max_warp;
  } else if (steered(object)) {
    object.target_speed = autonav_target_speed(object, to_target);
  }
  object.speed = approach(object.target_speed, object.speed, per_step(object.acceleration, object),
                          object.system);
}

// The target counts as reached when this step would cover the distance, give or take the margin.
// With 200 units to go the reach is 250: a target 240 across and 100 down passes both axis checks
// but is 260 away, so the flight goes on.
bool reached_target(const space_object& object, std::int64_t to_go, std::int32_t to_target) {
  if (object.x == object.nav_target_x && object.y == object.nav_target_y) return true;
  const std::int64_t reach = to_go + arrival_margin;
  return std::abs(std::int64_t{object.nav_target_x} - object.x) <= reach &&
         std::abs(std::int64_t{object.nav_target_y} - object.y) <= reach && to_target <= reach;
}

// The entry is freed whoever owns the probe; only the player's probe marks a star explored, and
// only when the number lies within the star table.
void probe_reports(const movement_context& context, space_object& probe) {
  if (context.owned_by_player(probe) && probe.nav_target_system >= 0 &&
      probe.nav_target_system < star_count) {
    context.events->report({report_line(" Probe to Star %d has", int{probe.nav_target_system}),
                            " transmitted a report."},
                           report_colour);
    mark_explored(context, probe.nav_target_system);
  }
  free_entry(probe);
}

// A missile whose target is in its own frame has reached the target itself, not a star.
bool strikes_here(const space_object& missile) {
  return missile.nav_target_system == no_system || missile.nav_target_system == missile.system;
}

// The object is set exactly on its target first, so what follows works from that position. A
// missile strikes before its entry is freed, because the hit still reads it; one bound for a star
// on the way to its target arrives there as a ship does.
void end_journey(const movement_context& context, space_object& object) {
  object.x = object.nav_target_x;
  object.y = object.nav_target_y;
  if (object.object_type == probe_object) {
    probe_reports(context, object);
  } else if (object.object_type == missile_object && strikes_here(object)) {
    context.events->missile_hit(object);
    free_entry(object);
  } else {
    arrive(context, object);
  }
}

void run_dry(const movement_context& context, space_object& object) {
  if (object.object_type == probe_object) {
    tell_owner(context, object,
               {"\a>> One of your probes has <<", ">> run out of fuel and    <<",
                ">> self-destructed.       <<"},
               warning_colour);
  } else if (object.object_count > 1) {
    tell_owner(context, object,
               {"\a>> A pair of your missiles  <<", ">> have run out of fuel and <<",
                ">> self-destructed.         <<"},
               warning_colour);
  } else {
    tell_owner(context, object,
               {"\a>> Your missile has run out of <<", ">> fuel and self-destructed.   <<"},
               warning_colour);
  }
  free_entry(object);
}

// Takes the fuel for the distance; false when the object could not pay and does not move.
bool burn_fuel(const movement_context& context, space_object& object, std::int64_t to_go) {
  // At engine power 100, 9600 units cost 9600 * 100 / 19200 = 50 fuel, rounded down.
  const std::int64_t needed = to_go * object.engine_power / fuel_per_power;
  if (object.fuel >= needed) {
    object.fuel = saturate(object.fuel - needed);
    return true;
  }
  // A ship without enough fuel survives and keeps what it has. It loses twice a step's
  // acceleration because change_speed may just have added one, and the lower speed makes the next
  // step cheaper. Missiles and probes are destroyed instead.
  if (object.object_type == ship_object) {
    object.target_speed = 0;
    object.speed = std::max(
        0, saturate(object.speed - 2 * std::int64_t{per_step(object.acceleration, object)}));
  } else {
    run_dry(context, object);
  }
  return false;
}

void travel(space_object& object, std::int64_t to_go) {
  const angle_tables& angles = game().angles;
  const auto course = static_cast<std::size_t>(compass(object.course));
  // Course 90 adds to x and course 0 takes from y; the tables hold hundredths, hence the division.
  object.x = wrap_coordinate(object.x + to_go * angles.sine[course] / 100);
  object.y = wrap_coordinate(object.y - to_go * angles.cosine[course] / 100);
}

// Hundredths of an update period since the object's last step; the stamp moves only when the
// step happens, so short ticks add up. A wall clock set back restarts the count from now
// rather than running the step backwards.
bool take_time(const movement_context& context, space_object& object) {
  const std::int64_t seconds = std::int64_t{context.now} - object.stamp_time;
  // 3 seconds at a threshold of 5 make 60 hundredths. The threshold must not be zero.
  object.elapsed = saturate(std::max<std::int64_t>(seconds, 0) * 100 / settings().update_threshold);
  if (seconds < 0) object.stamp_time = context.now;
  if (object.elapsed == 0) return false;
  object.stamp_time = context.now;
  return true;
}

void move_object(const movement_context& context, space_object& object) {
  if (!take_time(context, object)) return;
  // Upkeep works from the elapsed time that take_time has just set.
  if (object.object_type == ship_object) context.events->ship_upkeep(object);
  // Tracking can change the navigation target and leaving_system, so it must come before both are
  // read below.
  if (small_object(object) && !steer_small_object(context, object)) return;
  const bool navigating = steered(object) && object.leaving_system == 0;
  // Measured once for the heading, the AutoNav speed and the arrival: nothing moves between.
  const std::int32_t to_target =
      navigating ? distance(object.x, object.y, object.nav_target_x, object.nav_target_y) : 0;
  if (steered(object)) aim(object, to_target);
  object.course = static_cast<std::int16_t>(
      turn_toward(object.heading, object.course, per_step(object.max_turn, object)));
  change_speed(object, to_target);
  const std::int64_t to_go = std::int64_t{object.elapsed} * object.speed / 100;
  // Arrival is tested before fuel is taken, so the last stretch costs none and the object does not
  // fly past. The entry may be free afterwards, so the step ends here.
  if (navigating && reached_target(object, to_go, to_target)) {
    end_journey(context, object);
    return;
  }
  if (burn_fuel(context, object, to_go)) travel(object, to_go);
  // Running dry frees a missile or probe, which must not go on to leave the system.
  if (object.free != 0) return;
  if (object.leaving_system != 0 && clear_for_warp(context, object)) leave_system(context, object);
}

}  // namespace

void move_all(const movement_context& context) {
  for (space_object& object : context.objects) {
    // The flag is read when the entry's turn comes, so an object destroyed by an earlier entry's
    // missile no longer moves.
    if (object.free == 0) move_object(context, object);
  }
}
