#pragma once

// The command line on row 21 from column 47: typed without waiting, one key per call.

// True when a complete command is ready in flight().command.line (possibly empty). Never
// waits: without a waiting key it returns false at once.
bool poll_command_line();
// Empties the line, the pending commands and the five history lines.
void reset_command_line();

// The finished line's history and macro expansions, its history entry and the SET command.
void expand_line(char* line);
// Keeps the part before the first ";" as the line and the rest as the pending commands.
void split_commands(char* line);
