#pragma once

#include <filesystem>
#include <string>

namespace e2e {

// A fresh game directory for one test: a temporary directory holding a copy of the shipped
// data files (from VL_DATA, when set). Removed again on destruction, unless VL_KEEP_GAME is
// set (for looking at what a failed test left behind).
class game_dir {
 public:
  game_dir();
  ~game_dir();
  game_dir(const game_dir&) = delete;
  game_dir& operator=(const game_dir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // Writes a text file into the directory (drop files, configuration).
  void write_file(const std::string& name, const std::string& contents) const;

 private:
  std::filesystem::path path_;
};

// The program under test (VL_BINARY) and the shipped data (VL_DATA, else the source tree's
// data/ the tests were built with).
std::string program_path();
std::string data_path();

}  // namespace e2e
