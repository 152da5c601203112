#include "app/world_check_mode.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/directory_warning.h"
#include "core/config.h"
#include "core/world/world_check.h"
#include "core/world/world_file_bytes.h"
#include "door/door.h"

namespace {

constexpr const char* config_name = "VOIDLNCR.CFG";

}  // namespace

int run_world_check(const char* directory) {
  if (chdir(directory) != 0) {
    std::printf("Cannot enter the directory %s.\n", directory);
    return 1;
  }
  // Only a configuration that can be read is read: a failed open would be logged, which writes.
  const world_file config = read_world_file(config_name);
  if (config.present && config.bytes.size() == config.size) {
    read_config_file(config_name, config_handler);
  }
  std::printf("Checking the world in %s\n", directory);
  if (const std::string warning = network_directory_warning(); !warning.empty()) {
    std::printf("%s\n", warning.c_str());
  }
  return print_world_report(stdout, check_world(settings())) ? 0 : 1;
}
