/*
 * Runs daily_maintenance against a scratch world of four colonies and compares the exact text it
 * sends and the files it leaves. The fixture fills the global game state and the colony file. Each
 * test then sets the age of the last pass, which decides between the short report and the full
 * colony pass.
 */
#include "app/maintenance.h"

#include <gtest/gtest.h>

#include <string>

#include "core/data_files.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "door/testing/session_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

// Four colonies owned by slot 0, last brought up to date a day ago.
class maintenance_test : public session_fixture {
 protected:
  // With four colonies each one moves the progress display by 25 percent.
  static constexpr int colonies = 4;

  maintenance_test() {
    game() = game_state{};
    settings().max_players = 5;
    // The file gets its full length first; the loop then writes records 0 to 3 over the zeros.
    write_file("VLColony.DAT", std::string(colony_record::size * colonies, '\0'));
    for (int n = 0; n < colonies; ++n) {
      game().colony = colony_record{};
      game().colony.owner = 0;
      game().colony.number = static_cast<std::int16_t>(n);
      game().colony.last_update = now() - 86400;
      store_colony(n);
    }
    game().colony_count = colonies;
  }
  // The game state and settings are global, so they are reset for the next test.
  ~maintenance_test() override {
    game() = game_state{};
    settings() = game_settings{};
  }

  std::int32_t now() { return static_cast<std::int32_t>(time.clock.wall_time()); }
  // A negative value puts the last pass in the future.
  void last_pass(std::int32_t seconds_ago) {
    game().last_maintenance_time = now() - seconds_ago;
    store_stars();
  }
  // What erase_chars(n) sends when n characters follow to cover the erased ones.
  static std::string erased(int n) { return std::string(static_cast<std::size_t>(n), '\b'); }
  // Reads from the file and overwrites game().colony on the way.
  static std::int32_t colony_update_time(int n) {
    load_colony(n);
    return game().colony.last_update;
  }

  scratch_dir dir;
};

// 3661 seconds are 3600 + 60 + 1, which checks all three singular forms. 0 and 71999 are the two
// ends of the range that still counts as recent.
TEST_F(maintenance_test, a_recent_pass_is_reported_and_only_the_scores_are_computed) {
  const struct {
    std::int32_t seconds;
    const char* sentence;
  } cases[] = {
      {3605, "Maintenance was already executed 1 hour, 0 minutes, and 5 seconds ago."},
      {3661, "Maintenance was already executed 1 hour, 1 minute, and 1 second ago."},
      {0, "Maintenance was already executed 0 hours, 0 minutes, and 0 seconds ago."},
      {71999, "Maintenance was already executed 19 hours, 59 minutes, and 59 seconds ago."},
  };
  for (const auto& k : cases) {
    last_pass(k.seconds);
    const std::string colonies_before = read_file("VLColony.DAT");
    // Drops what was sent before, so the comparison sees this run alone.
    line.take_sent();
    daily_maintenance();
    EXPECT_EQ(line.take_sent(), std::string("\r\n\r\n") + k.sentence +
                                    "\r\n\r\n  Calculating player and team scores...\r\n");
    EXPECT_NE(read_file("Error.log").find(k.sentence), std::string::npos) << k.seconds;
    EXPECT_EQ(read_file("VLColony.DAT"), colonies_before) << k.seconds;
    EXPECT_NE(read_file("VLPScore.DAT").find("Last Updated"), std::string::npos);
  }
}

TEST_F(maintenance_test, after_the_interval_every_colony_is_brought_up_to_date) {
  // 72000 is the first age that is no longer below the interval.
  for (const std::int32_t seconds_ago : {72000, -600}) {  // -600: the clock was set back
    last_pass(seconds_ago);
    line.take_sent();
    daily_maintenance();
    // The step to 100 is left to the final line, which erases four characters instead of three
    // because "100%" is one longer.
    EXPECT_EQ(line.take_sent(),
              "***** Starting daily maintenance *****\r\n\r\n"
              "  Updating colonies:   0%" +
                  erased(3) + "25%" + erased(3) + "50%" + erased(3) + "75%" + erased(4) +
                  "100%\r\n"
                  "  Calculating player and team scores...\r\n");
    for (int n = 0; n < colonies; ++n) EXPECT_EQ(colony_update_time(n), now()) << n;
    // Cleared in memory, so the value checked next must come from the file.
    game().last_maintenance_time = 0;
    load_stars();
    EXPECT_EQ(game().last_maintenance_time, now());
    EXPECT_EQ(game().current_slot, 0);
  }
}

// With no colonies the loop body never runs, so the percentage is never divided by a count of
// zero.
TEST_F(maintenance_test, an_empty_galaxy_shows_only_the_final_percentage) {
  game().colony_count = 0;
  last_pass(100000);
  line.take_sent();
  daily_maintenance();
  EXPECT_NE(line.sent().find("  Updating colonies:   0%" + erased(4) + "100%\r\n"),
            std::string::npos);
}

}  // namespace
