#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/records.h"

class system_records;

// The message window's colours for reports and for warnings.
inline constexpr int report_colour = 6;
inline constexpr int warning_colour = 1;

// What the movement step hands to the rest of flight mode: the player's message window, and
// the moments at which the rules of weapons, missiles and teams take over.
class movement_events {
 public:
  virtual ~movement_events() = default;

  // Clears the message window, then shows the lines in the colour.
  virtual void report(const std::vector<std::string>& lines, int colour) = 0;
  // A ship's shields recharge and its launchers reload for the step's elapsed time.
  virtual void ship_upkeep(space_object& ship) = 0;
  // Re-aims a missile at its target; false when the target is gone.
  virtual bool track_target(space_object& missile) = 0;
  // A missile reached its target; the step frees its entry afterwards.
  virtual void missile_hit(space_object& missile) = 0;
  // The player's explored flags changed; the team's flags follow them.
  virtual void share_explored() = 0;
};

// One world tick's movement: the object table, the player's own entry in it (-1 when the
// player is not flying) and the wall-clock time of the step.
struct movement_context {
  std::span<space_object> objects;
  int own_slot = -1;
  std::int32_t now = 0;
  movement_events* events = nullptr;
  // The systems the flight has read; without them every borrow reads the file.
  system_records* systems = nullptr;

  bool is_own(const space_object& object) const {
    return own_slot >= 0 && &object == &objects[static_cast<std::size_t>(own_slot)];
  }
  // Missiles and probes report to the player when the player launched them.
  bool owned_by_player(const space_object& object) const {
    return own_slot >= 0 && object.owner == objects[static_cast<std::size_t>(own_slot)].owner;
  }
};
