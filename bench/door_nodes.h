#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/door_sys.h"

// The game directory of a benchmark that starts real door processes: a world built by a first
// start, and nodes with drop files for a caller. Removed with everything in it at the end.
class door_game_dir {
 public:
  door_game_dir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vl-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    std::error_code ignored;
    std::filesystem::copy(VL_DATA, path_, std::filesystem::copy_options::recursive, ignored);
    // -R builds the missing world files before it resets the roster.
    const std::string build = "cd '" + path_ + "' && '" VL_BINARY "' -R >/dev/null 2>&1 </dev/null";
    built_ = std::system(build.c_str()) == 0;
  }
  ~door_game_dir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  door_game_dir(const door_game_dir&) = delete;
  door_game_dir& operator=(const door_game_dir&) = delete;

  bool ready() const { return built_; }
  const std::string& path() const { return path_; }

  // A node directory with one COM port and the named drop file; its path.
  std::string add_node(const std::string& name, const std::string& drop_file,
                       const std::string& drop_text) const {
    const std::string node = path_ + "/" + name;
    std::filesystem::create_directories(node);
    write_text(node + "/NODES.BBS", "COM1\n");
    write_text(node + "/PORTS.BBS", "COM1 3F8 IRQ4 INTR NONE NO\n");
    write_text(node + "/" + drop_file, drop_text);
    return node;
  }

 private:
  static void write_text(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
  }

  std::string path_;
  bool built_ = false;
};
