#pragma once

#include <cstdint>

// The whole flight: entering, the loop that interleaves keys with world ticks, and leaving.
// Returns when flight mode ends (END, a destroyed ship); at once, without showing anything,
// when the object table has no free entry for the ship.
void run_flight();

// The door's time guard calls this while flying: -3 warns that less than five minutes are
// left, any other code destroys the ship (the door then ends).
void flight_time_handler(std::int16_t code);
// The time warning in the message window.
void show_time_warning();

// Missiles in flight are gone when the ship comes back to flight mode (on entry, after DRY).
void free_missiles();

// The player's table entry back into the ship record, while flying.
void copy_own_entry();
// copy_own_entry, then the roster record is stored.
void store_own_ship();
// The flight's part of the exit handler, run before the player's record is stored: the ship
// as it flies goes into the record, and a ship that was away from a planet is lost.
void flight_exit_handler();
