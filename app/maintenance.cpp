#include "app/maintenance.h"

#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "app/world_backup.h"
#include "colonies/colony_report.h"
#include "colonies/economy.h"
#include "community/scores.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "core/world/world_check.h"
#include "door/door.h"

namespace {

// Held for the whole run: one maintenance at a time, whatever starts it.
constexpr const char* maintenance_lock_name = "VLMaint.LCK";

const char* plural(unsigned long count) { return count == 1 ? "" : "s"; }

void report_recent_pass(unsigned long seconds) {
  const unsigned long hours = seconds / 3600;
  const unsigned long minutes = seconds / 60 % 60;
  const unsigned long rest = seconds % 60;
  char sentence[160];
  std::snprintf(sentence, sizeof sentence,
                "Maintenance was already executed %lu hour%s, %lu minute%s, and %lu second%s ago.",
                hours, plural(hours), minutes, plural(minutes), rest, plural(rest));
  door_printf("\r\n\r\n%s\r\n\r\n", sentence);
  log_error(false, sentence);
}

void update_every_colony() {
  const int count = game().colony_count;
  door_printf("  Updating colonies:   0%%");
  int shown = 0;
  for (int i = 0; i < count; ++i) {
    update_colony(i, true);
    const int percent = (i + 1) * 100 / count;
    if (percent != shown && percent != 100) {
      erase_chars(3);
      door_printf("%2u%%", static_cast<unsigned>(percent));
      shown = percent;
    }
  }
  erase_chars(4);
  door_printf("100%%\r\n");
}

void run_colony_pass(std::time_t now) {
  door_printf("%s***** Starting daily maintenance *****\r\n\r\n", colour_code(2));
  // Stored before the pass, so a pass cut short is not repeated within the interval.
  game().last_maintenance_time = static_cast<std::int32_t>(now);
  store_stars();
  // Ends after the pass, which lets go of the colony file first.
  const held_colony_reports revolt_reports;
  const colony_file_pass every_colony;
  update_every_colony();
}

// A damaged world is neither maintained nor backed up, so that the backups of the nights before
// the damage are all kept; every damaged file gets its own entry in the log.
void refuse_damaged_world() {
  std::vector<world_problem> problems;
  look_at_held_world([&problems] { problems = check_world(settings()); });
  if (problems.empty()) return;
  std::map<std::string, std::string> by_file;
  for (const world_problem& problem : problems) {
    std::string& texts = by_file[problem.file];
    texts += (texts.empty() ? "" : "; ") + problem.text;
  }
  door_printf("\r\n");
  for (const auto& [file, texts] : by_file) {
    char entry[400];
    std::snprintf(entry, sizeof entry, "The world check found '%s' damaged: %s", file.c_str(),
                  texts.c_str());
    door_printf("%s\r\n", entry);
    log_error(false, entry);
  }
  fatal_error(
      "Maintenance stopped: the world is damaged, so nothing was changed or backed up and every "
      "backup was kept. Restore the damaged files from a backup (check one with -C).");
}

}  // namespace

void run_maintenance_mode() {
  held_lock_byte running;
  if (running.take(maintenance_lock_name, 0, 0) == lock_result::busy) {
    door_printf("\r\n\r\nMaintenance is already running; this run leaves it to finish.\r\n");
    return;
  }
  // Another run may have finished between this one's start and its taking the lock.
  load_stars();
  refuse_damaged_world();
  if (!back_up_world()) {
    fatal_error("Maintenance stopped: the world could not be backed up, so nothing was changed.");
  }
  daily_maintenance();
}

void daily_maintenance() {
  const std::time_t now = door_clock().wall_time();
  const std::time_t since = now - game().last_maintenance_time;
  // A last pass in the future (the clock was set back) counts as long ago.
  if (since >= 0 && since < maintenance_interval) {
    report_recent_pass(static_cast<unsigned long>(since));
  } else {
    run_colony_pass(now);
  }
  door_printf("%s  Calculating player and team scores...\r\n", colour_code(2));
  compute_scores(colony_scoring::one_pass);
}
