/*
 * Starts the door driver for a test and reads what it leaves behind. driver_options makes the
 * command line and working directory, which run_driver plays to the exit; the other functions
 * search the emulated screen, the bytes sent or a file. VL_DOOR_DRIVER must name the driver, or no
 * session starts.
 */
#include "tests/e2e/driver_session.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace e2e {

spawn_options driver_options(const game_dir& dir, std::vector<std::string> args) {
  const char* driver = std::getenv("VL_DOOR_DRIVER");
  if (driver == nullptr || *driver == '\0') throw std::runtime_error("VL_DOOR_DRIVER is not set");
  spawn_options options;
  options.argv.emplace_back(driver);
  options.argv.insert(options.argv.end(), args.begin(), args.end());
  options.cwd = dir.path();
  return options;
}

std::optional<int> run_driver(const game_dir& dir, std::vector<std::string> args) {
  door_session s(driver_options(dir, std::move(args)));
  return s.wait_exit();
}

// The text counts as one wider than it is: 10 visible characters give (80 - 11) / 2 = 34, rounded
// down.
int centred_column(std::size_t visible) { return (80 - static_cast<int>(visible + 1)) / 2; }

int row_of(const screen& shown, std::string_view text) {
  for (int row = 0; row < shown.rows(); ++row) {
    if (shown.find_in_row(row, text) >= 0) return row;
  }
  return -1;
}

std::string field(const screen& shown, int column, int row, std::size_t width) {
  std::string line = shown.row_text(row);
  // Padding comes first, as substr throws when column lies past the end of the row; max keeps a
  // longer row whole.
  line.resize(std::max(line.size(), static_cast<std::size_t>(column) + width), ' ');
  return line.substr(static_cast<std::size_t>(column), width);
}

std::size_t bells(const door_session& s) {
  return static_cast<std::size_t>(std::count(s.raw().begin(), s.raw().end(), '\a'));
}

bool rings(door_session& s, std::string_view keys) {
  // Counted before the keys go out, so that a bell rung at once still counts as new.
  const std::size_t before = bells(s);
  s.type(keys);
  return s.wait_until([&] { return bells(s) > before; });
}

std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string nul_padded_line(std::string_view text) {
  std::string line(text);
  line.resize(80, '\0');
  return line;
}

}  // namespace e2e
