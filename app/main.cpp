#include "app/startup.h"
#include "app/usage.h"
#include "door/door.h"

int main(int argc, char** argv) {
  if (asks_for_usage(argc - 1, argv + 1)) {
    print_usage();
    return 0;
  }
  if (asks_for_console(argc - 1, argv + 1)) return attach_node_console(argv[2]);
  run_game(argc, argv);
}
