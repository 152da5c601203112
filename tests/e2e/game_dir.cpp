/*
 * Gives each test a private directory under the system's temporary path, filled from the data
 * directory if there is one. The environment decides which program runs and which data is copied,
 * and the directory lives as long as its object.
 */
#include "tests/e2e/game_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace e2e {
namespace {

std::string env_or_empty(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

std::string program_path() {
  std::string path = env_or_empty("VL_BINARY");
  if (path.empty()) throw std::runtime_error("VL_BINARY is not set");
  return path;
}

std::string data_path() {
  std::string data = env_or_empty("VL_DATA");
#ifdef VL_SOURCE_DATA
  if (data.empty()) return VL_SOURCE_DATA;
#endif
  // May be empty; the game directory then starts without files.
  return data;
}

game_dir::game_dir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vl-game-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  // mkdtemp overwrites the XXXXXX in place, so it needs a writable, null-terminated buffer.
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = buffer.data();
  const std::string data = data_path();
  if (!data.empty() && std::filesystem::is_directory(data)) {
    std::filesystem::copy(data, path_, std::filesystem::copy_options::recursive);
  }
}

game_dir::~game_dir() {
  if (std::getenv("VL_KEEP_GAME") != nullptr) return;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void game_dir::write_file(const std::string& name, const std::string& contents) const {
  std::ofstream out(path_ / name, std::ios::binary);
  out << contents;
  if (!out) throw std::runtime_error("cannot write " + (path_ / name).string());
}

}  // namespace e2e
