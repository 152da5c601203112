/*
 * Builds the whole world in stages: star positions, then the planets of every system, then a
 * record for each planet that was given a colony number. The stages pass their results on through
 * game() and the returned list of systems, so their order is fixed. Records are encoded into one
 * buffer in memory and written as a single block per file. The planet and colony files stay
 * uncommitted until both are filled, and storing the stars closes the build.
 */
#include "app/galaxy.h"

#include <cstdio>
#include <ctime>
#include <span>
#include <string>
#include <vector>

#include "app/product.h"
#include "colonies/colony_setup.h"
#include "core/angles.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "core/home_worlds.h"
#include "core/records_codec.h"
#include "core/settings.h"
#include "core/world/galaxy_layout.h"
#include "door/door.h"

namespace {

// The format takes the name and, if it has a second %s, the reason; a format with one %s ignores
// the extra argument.
[[noreturn]] void fail(const char* format, const char* name, const char* reason = "") {
  char message[256];
  std::snprintf(message, sizeof message, format, name, reason);
  fatal_error(message);
}

// The running percentage at the end of a progress line, each value written over the last and
// sent at once, so the caller watches the galaxy grow instead of getting the whole progress in
// one piece with the screen that follows it.
void show_percent(int value) {
  // Takes back three characters and writes three, so the value must stay below 100: 5 becomes "
  // 5%", padded to the same width as "95%".
  erase_chars(3);
  door_printf("%2u%%", static_cast<unsigned>(value));
  send_pending_output();
}

void finish_percent(const char* tail) {
  // "100%" is one character longer than the steps, so the blank in front of them is taken back as
  // well.
  erase_chars(4);
  door_printf("100%%%s", tail);
  send_pending_output();
}

// One file of the new galaxy, written under a temporary name that commit puts in place.
class galaxy_file {
 public:
  explicit galaxy_file(const char* name) : name_(name) {
    set_shared_file_path(file_, name);
    const int status = open_shared_file(file_, open_mode::replace, true, true);
    if (status != file_ok) fail("Error opening '%s': %s", name, file_error_text(status));
  }
  ~galaxy_file() = default;
  galaxy_file(const galaxy_file&) = delete;
  galaxy_file& operator=(const galaxy_file&) = delete;

  void write(std::span<const std::uint8_t> bytes) {
    if (write_shared_block(file_, 0, bytes.data(), bytes.size()) != transfer_ok) {
      close_shared_file(file_);
      fail("Could not write '%s'.", name_);
    }
  }
  void commit() {
    if (close_shared_file(file_) != file_ok) fail("Could not write '%s'.", name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers pass string
  // literals.
  const char* name_;
  SharedFile file_;
};

void create_stars() {
  door_printf("  Creating stars:      0%%");
  star_cells cells;
  auto& stars = game().stars;
  for (int i = 0; i < home_system_count; ++i) {
    stars[static_cast<std::size_t>(i)] = home_system_position(i);
    // The home stars are entered before any draw, so that draw_free_position finds their cells
    // occupied.
    cells.take(stars[static_cast<std::size_t>(i)]);
  }
  for (int i = home_system_count; i < star_count; ++i) {
    stars[static_cast<std::size_t>(i)] = draw_free_position(cells);
    // With 1000 stars, i / 10 is the percentage: star 50 shows 5 and star 950 shows 95, the last
    // step before the closing 100%.
    if (i % 50 == 0) show_percent(i / 10);
  }
  finish_percent("\r\n");
}

void stamp_creation() {
  const std::time_t now = door_clock().wall_time();
  std::tm local{};
  localtime_r(&now, &local);
  game().last_maintenance_time = static_cast<std::int32_t>(now);
  // tm_year counts from 1900, so the year 2024 is stored as 124.
  game().galaxy_year = static_cast<std::int16_t>(local.tm_year);
}

std::string star_list_text() {
  std::string text;
  char line[80];
  std::snprintf(line, sizeof line, "Star x,y position list for %s\r\n\r\n", product_title);
  text += line;
  text += "Star   x   y\r\n";
  text += "----  --- ---\r\n";
  for (int i = 0; i < star_count; ++i) {
    const star_position& star = game().stars[static_cast<std::size_t>(i)];
    // The list shows whole hundreds of the stored coordinates: 75050 is printed as 750.
    std::snprintf(line, sizeof line, "%4d  %3ld %3ld\r\n", i, static_cast<long>(star.x / 100),
                  static_cast<long>(star.y / 100));
    text += line;
  }
  return text;
}

// The sysop's list of star positions; the game never reads it, so failures are only logged.
void write_star_list() {
  const char* name = settings().xy_positions_file;
  char message[256];
  SharedFile file;
  set_shared_file_path(file, name);
  const int status = open_shared_file(file, open_mode::replace, true, true);
  if (status != file_ok) {
    std::snprintf(message, sizeof message, "Could not create '%s': %s", name,
                  file_error_text(status));
    log_error(false, message);
    return;
  }
  const std::string text = star_list_text();
  const bool written = write_shared_block(file, 0, text.data(), text.size()) == transfer_ok;
  // The close stands first in the condition so that it also runs after a failed write.
  if (close_shared_file(file) != file_ok || !written) {
    std::snprintf(message, sizeof message, "Could not write '%s'.", name);
    log_error(false, message);
  }
}

std::vector<star_system> create_planets(std::vector<std::uint8_t>& bytes) {
  std::vector<star_system> systems;
  systems.reserve(star_count);
  bytes.assign(star_system::size * star_count, 0);
  byte_writer out(bytes);
  // make_system numbers the colonies from this count, so it starts at zero and ends as the number
  // of colony records.
  game().colony_count = 0;
  for (int i = 0; i < star_count; ++i) {
    systems.push_back(make_system(i, game().angles, game().colony_count));
    write_record(out, systems.back());
    if (i % 20 == 0 && i != 0) show_percent(i / 10);
  }
  return systems;
}

// Colony numbers went out in generation order, so the n-th colony written is record n.
void create_colonies(const std::vector<star_system>& systems, std::vector<std::uint8_t>& bytes) {
  // The buffer still holds the planet records, which are on file by now; assign replaces them with
  // zeroed room for the colonies.
  bytes.assign(colony_record::size * static_cast<std::size_t>(game().colony_count), 0);
  byte_writer out(bytes);
  for (int i = 0; i < star_count; ++i) {
    // new_colony is given only a planet index and a number, so the system it belongs to must be
    // the current one in game(). Its result is read from game().colony.
    game().system = systems[static_cast<std::size_t>(i)];
    for (int j = 0; j < planets_per_system; ++j) {
      const planet_entry& planet = game().system.planets[static_cast<std::size_t>(j)];
      if (planet.exists == 0 || planet.colony == no_colony) continue;
      new_colony(j, planet.colony);
      write_record(out, game().colony);
    }
    // The line starts at 0%, so system 0 adds nothing to it.
    if (i % 10 == 0 && i != 0) show_percent(i / 10);
  }
}

}  // namespace

void generate_galaxy() {
  door_printf("\r\n\r\nGenerating the galaxy...\r\n");
  send_pending_output();
  create_stars();
  stamp_creation();
  write_star_list();

  door_printf("  Creating planets:    0%%");
  // Opened before the planets are made, so a file that cannot be opened ends the door before that
  // work is done.
  galaxy_file planets("VLPlanet.DAT");
  std::vector<std::uint8_t> bytes;
  const std::vector<star_system> systems = create_planets(bytes);
  planets.write(bytes);
  finish_percent("\r\n");

  door_printf("  Creating colonies:   0%%");
  galaxy_file colonies("VLColony.DAT");
  create_colonies(systems, bytes);
  colonies.write(bytes);
  finish_percent("\r\n\r\n");

  // A stop between these steps can leave a new planet file beside an old colony file; without the
  // stars file the next start replaces both.
  planets.commit();
  colonies.commit();
  store_stars();
}

void install_world_builders() {
  // The builders are kept in game(), so resetting it drops them and this must be called again
  // before a load that may have to build.
  game().build_angles = precompute_angles;
  game().build_galaxy = generate_galaxy;
}
