#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/config.h"
#include "core/config_fuzz_check.h"
#include "core/settings.h"
#include "door/door.h"

namespace {

void require(bool condition) {
  if (!condition) __builtin_trap();
}

// The file the input becomes, removed when the fuzzer ends.
const std::string& config_path() {
  static const std::string path = [] {
    char pattern[] = "/tmp/vl-config-XXXXXX";
    const int fd = ::mkstemp(pattern);
    require(fd >= 0);
    ::close(fd);
    static const std::string name = pattern;
    std::atexit([] { std::remove(name.c_str()); });
    return name;
  }();
  return path;
}

}  // namespace

// The input as VOIDLNCR.CFG, read by the door's reader into the game's handler.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(config_path().c_str(), "wb");
  require(file != nullptr);
  require(std::fwrite(data, 1, size, file) == size);
  std::fclose(file);
  static DoorSetup setup{};
  settings() = game_settings{};
  set_config_setup(&setup);
  read_config_file(config_path().c_str(), config_handler);
  config_fuzz::check(settings(), setup);
  return 0;
}
