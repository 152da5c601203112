#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/records.h"

struct movement_context;

// The one loaded star_system, as movement borrows it for objects in other systems.

bool in_star_system(const space_object& object);

// The star systems a flight has read. Nothing but the galaxy build writes VLPlanet.DAT, so a
// system read once stays as it was read for the rest of the flight, and the movement of many
// objects in many systems reads each of them from the file once instead of at every borrow.
class system_records {
 public:
  system_records() { where_.fill(not_read); }
  // Makes the system the loaded one, from the file the first time it is asked for.
  void use(int system);

 private:
  static constexpr std::int16_t not_read = -1;
  std::array<std::int16_t, star_count> where_{};
  std::vector<star_system> read_;
};

// Makes the system the loaded one, reading it only when another one is loaded.
void use_system(int system);
// The same through the movement's systems, when it has them.
void use_system(const movement_context& context, int system);

// Brings back the player's own system after another object's step borrowed the record; in
// interstellar space there is none to bring back.
void restore_player_system(const movement_context& context);

// Sets the player's explored flag of the system and stores the player with the ship as it is.
void mark_explored(const movement_context& context, int system);
