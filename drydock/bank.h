#pragma once

#include "drydock/dock_visit.h"

// The First Interstellar Bank: credits between the ship and the account, and transfers from
// the account to another Captain, who is told by a message from the bank.
void bank(const dock_visit& visit);

void deposit();
void withdraw();
// Asks for the Captain to send credits to; nobody goes straight back.
void transfer();
// Asks how much to send to the Captain in receiver_slot and sends it.
void transfer_to(int receiver_slot);

// Whole credits from a typed answer: rounded down, -1 for anything that is not a finite
// number (so it fails every range check).
double whole_credits(const char* answer);
