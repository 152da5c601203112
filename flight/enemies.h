#pragma once

#include <cstdint>
#include <string>

#include "core/records.h"
#include "flight/computer_ship_size.h"
#include "flight/enemy_record.h"

// The Imperial and Skree ships: one enemy_record each beside an entry of the flight object
// table. They are created at the program's start, act in every world tick and are replaced when
// they reach their exit corner or the player destroys them.

// COMPUTER_ENEMIES: how many computer ships this run keeps.
int computer_ship_count();
// Ship i's record and its table entry (the entry may be free: the ship is dead).
enemy_record& computer_ship(int i);
space_object& computer_ship_object(int i);
// Its entry is in use.
bool computer_ship_alive(int i);

// A new ship i in table entry e, scaled to the player's ship; nothing when e is in use.
void create_computer_ship(int i, int e);
// Every computer ship i in table entry i, as the program starts.
void create_computer_ships();
// The computer ships sense, engage and head for their corners: a world tick's second step.
void computer_ships_act();
// The living ship with that number, or computer_ship_count() when there is none.
int find_computer_ship(int number);
// The living ship whose table entry is slot, or computer_ship_count() when there is none.
int computer_ship_at(int slot);

// "Imperial ship %d" or "Skree ship %d".
std::string computer_ship_kind(int number);
