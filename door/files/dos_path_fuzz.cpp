#include <unistd.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "door/files/dos_path.h"

namespace {

void require(bool condition) {
  if (!condition) __builtin_trap();
}

// A small game directory to look names up in, removed when the fuzzer ends.
const std::string& scratch_directory() {
  static const std::string path = [] {
    char pattern[] = "/tmp/vl-dos-path-XXXXXX";
    require(::mkdtemp(pattern) != nullptr);
    static const std::filesystem::path root(pattern);
    std::filesystem::create_directories(root / "Help");
    std::filesystem::create_directories(root / "MESSAGES" / "old");
    for (const char* name : {"Help/QuickRef.hlp", "Help/HelpNAV.hlp", "VOIDLNCR.CFG"}) {
      std::FILE* file = std::fopen((root / name).c_str(), "w");
      require(file != nullptr);
      std::fclose(file);
    }
    std::atexit([] { std::filesystem::remove_all(root); });
    return root.string();
  }();
  return path;
}

bool same_ignoring_case(char a, char b) {
  if (a == '\\') a = '/';
  return a == b || (std::tolower(static_cast<unsigned char>(a)) ==
                    std::tolower(static_cast<unsigned char>(b)));
}

}  // namespace

// A DOS name under the game directory resolves to a name of the same length that differs only
// in case and in its slashes, or does not fit.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string name = scratch_directory() + "/";
  for (std::size_t i = 0; i < size && data[i] != '\0'; ++i) name += static_cast<char>(data[i]);
  char resolved[300];
  if (!resolve_dos_path(name.c_str(), resolved, sizeof resolved)) {
    require(name.size() + 1 > sizeof resolved);
    return 0;
  }
  require(std::char_traits<char>::length(resolved) == name.size());
  for (std::size_t i = 0; i < name.size(); ++i) require(same_ignoring_case(name[i], resolved[i]));
  return 0;
}
