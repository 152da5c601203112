#include "app/startup.h"
#include "app/usage.h"

int main(int argc, char** argv) {
  if (asks_for_usage(argc - 1, argv + 1)) {
    print_usage();
    return 0;
  }
  run_game(argc, argv);
}
