#pragma once

#include <cstdio>

// The command lines the program understands, for a sysop who asks with --help, -h or -?.

// The arguments (program name excluded) are exactly one request for the usage text.
bool asks_for_usage(int argument_count, char* const* arguments);
// Writes the usage text.
void print_usage(std::FILE* to);
// -S NODE (or /S NODE): attach the sysop's terminal to a running node; -S with no node or
// more than one argument is a mistake the usage text answers.
bool asks_for_console(int argument_count, char* const* arguments);
