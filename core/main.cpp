/*
 * Passes the command line to run_game and does nothing else.
 */
#include "core/session/startup.h"

int main(int argc, char** argv) { run_game(argc, argv); }
