/*
 * Tries the usage request, the world check and the node console in turn, and leaves everything
 * else to run_game, which never returns.
 */
#include <cstdio>

#include "app/product.h"
#include "app/startup.h"
#include "app/sysop_mode.h"
#include "app/usage.h"
#include "app/world_check_mode.h"
#include "door/door.h"

int main(int argc, char** argv) {
  if (asks_for_usage(argc - 1, argv + 1)) {
    print_usage(stdout);
    return 0;
  }
  if (const char* directory = world_check_directory(argc - 1, argv + 1)) {
    return run_world_check(directory);
  }
  if (asks_for_console(argc - 1, argv + 1)) {
    // With -S alone argc is 2, so argv[2] would be null.
    if (argc != 3) {
      print_usage(stderr);
      return 1;
    }
    return attach_node_console(console_socket_name, argv[2]);
  }
  run_game(argc, argv);
}
