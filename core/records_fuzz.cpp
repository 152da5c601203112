// Arbitrary bytes as each game file: decoding is total, and every load either succeeds or
// fails with the short-read message of its file, never anything else.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>

#include "core/data_files.h"
#include "core/game_state.h"
#include "core/records_codec.h"
#include "core/settings.h"

namespace {

void require(bool condition) {
  if (!condition) __builtin_trap();
}

template <game_record R>
void check_codec(std::span<const std::uint8_t> bytes) {
  const record_bytes<R> once = encode(decode<R>(bytes));
  require(encode(decode<R>(once)) == once);
}

template <game_record... R>
void check_codecs(std::span<const std::uint8_t> bytes) {
  (check_codec<R>(bytes), ...);
}

// A directory of its own for the game files, removed when the fuzzer ends.
const std::string& scratch_directory() {
  static const std::string path = [] {
    char pattern[] = "/tmp/vl-records-XXXXXX";
    require(mkdtemp(pattern) != nullptr);
    static const std::string name = pattern;
    std::atexit([] { std::filesystem::remove_all(name); });
    return name;
  }();
  return path;
}

// The loads run in the scratch directory; the fuzzer's own paths (a relative corpus, crash
// files) stay relative to where it was started.
class in_scratch_directory {
 public:
  in_scratch_directory() : home_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    require(home_ >= 0 && chdir(scratch_directory().c_str()) == 0);
  }
  ~in_scratch_directory() {
    require(fchdir(home_) == 0);
    close(home_);
  }
  in_scratch_directory(const in_scratch_directory&) = delete;
  in_scratch_directory& operator=(const in_scratch_directory&) = delete;

 private:
  int home_;
};

void write_as(const char* name, std::span<const std::uint8_t> bytes) {
  std::FILE* file = std::fopen(name, "wb");
  require(file != nullptr);
  require(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
  std::fclose(file);
}

// Loads the input as file: too few bytes fail as a short read, bytes that cannot be the file
// as damage; either failure names the file, and a load only works with the needed bytes.
void check_load(const char* file, std::span<const std::uint8_t> bytes, std::size_t needed,
                file_failure (*load)(int), int number) {
  write_as(file, bytes);
  const file_failure failure = load(number);
  const std::string message = failure.message;
  const std::string damaged = std::string("The file '") + file + "' is damaged: ";
  if (message.rfind(damaged, 0) == 0) return;
  const std::string expected =
      bytes.size() >= needed ? "" : std::string("Could not read '") + file + "'.";
  require(message == expected);
}

template <std::size_t N>
bool ends_inside(const char (&text)[N]) {
  return std::memchr(text, '\0', N) != nullptr;
}

void check_files(std::span<const std::uint8_t> bytes) {
  const int number = bytes.empty() ? 0 : bytes[0] % 8;
  const auto slots = static_cast<std::size_t>(player_slots());
  check_load(
      "VLIndex.DAT", bytes, 4 + 74 * slots, [](int) { return try_load_index(); }, 0);
  for (std::size_t slot = 0; slot < slots; ++slot) {
    require(ends_inside(game().index[slot].user_name) && ends_inside(game().index[slot].ship_name));
  }
  game().current_slot = static_cast<std::int16_t>(number);
  check_load(
      "VLRoster.DAT", bytes, 3833 * static_cast<std::size_t>(number + 1),
      [](int) { return try_load_roster(); }, 0);
  require(ends_inside(game().roster.last_call_date) && ends_inside(game().roster.macros[4]));
  check_load("VLColony.DAT", bytes, 456 * static_cast<std::size_t>(number + 1), try_load_colony,
             number);
  require(ends_inside(game().colony.name));
  check_load("VLPlanet.DAT", bytes, 378 * static_cast<std::size_t>(number + 1), try_load_system,
             number);
  check_load(
      "VLTeams.DAT", bytes, 24500, [](int) { return try_load_teams(); }, 0);
  check_load(
      "VLAngles.DAT", bytes, 10884, [](int) { return try_load_angles(); }, 0);
  check_load(
      "VLStars.DAT", bytes, 8008, [](int) { return try_load_stars(); }, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  settings().max_players = 5;
  const in_scratch_directory scratch;
  const std::span<const std::uint8_t> bytes(data, size);
  check_codecs<index_header, index_entry, space_object, ship_record, roster_record, stars_header,
               star_position, planet_entry, star_system, colony_record, team_record, angle_tables>(
      bytes);
  check_files(bytes);
  return 0;
}
