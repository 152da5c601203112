#pragma once

// The weapons commands of the flight command line: LOA (tubes and launchers), TOR (torpedo),
// MIS (missiles from one launcher), SAL (every loaded launcher) and LAS (laser). Each reads its
// words from the command line and answers in the message window or with the error popup.

void load_command();
void torpedo_command();
void missile_command();
void salvo_command();
void laser_command();

// A missile target word: -k is missile or probe k, digits a ship number, a letter A-Q what the
// object list shows there; -1 for anything else.
int read_target(const char* word);
