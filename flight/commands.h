#pragma once

#include <cstdint>

#include "core/numbers.h"

// The flight commands: the table of 40 three-letter commands, the lookup of a finished line
// and the error popup. A handler reads its arguments from flight().command.words[1] to [5]
// (word 0 is the command) and reports in the message or page window.

using command_handler = void (*)();

struct flight_command {
  const char* name;
  command_handler handler;
};

inline constexpr int command_count = 40;
inline constexpr int unknown_command = -1;
inline constexpr int empty_line = -2;

// By index, as parse_command finds them.
extern const flight_command command_table[command_count];

// The index of a word's first three letters, any case; -1 when no command has them.
int command_index(const char* word);
// Splits the line into words and looks the first one up: an index, unknown_command or
// empty_line.
int parse_command();
// Runs the command, shows the unrecognized-command error for an unknown one, or applies the rule
// for an empty line.
void dispatch_command(int index);
