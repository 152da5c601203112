#pragma once

// The command lines the program understands, for a sysop who asks with --help, -h or -?.

// The arguments (program name excluded) are exactly one request for the usage text.
bool asks_for_usage(int argument_count, char* const* arguments);
// Writes the usage text to standard output.
void print_usage();
// -S NODE (or /S NODE): attach the sysop's terminal to a running node.
bool asks_for_console(int argument_count, char* const* arguments);
