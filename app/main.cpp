#include "app/startup.h"

int main(int argc, char** argv) { run_game(argc, argv); }
