/*
 * Packs the caller's game status into a ZIP archive and sends it. After a yes, the roster is
 * stored and the standings are recomputed, then the two plain standings, the exploration report
 * and a report for each held colony go into an archive in a private directory. Any failed step
 * abandons the whole download. Failures are reported only after that directory's scope has ended.
 */
#include "community/status_download.h"

#include <cstdio>
#include <vector>

#include "community/exploration.h"
#include "community/private_directory.h"
#include "community/scores.h"
#include "core/colony_list.h"
#include "core/data_files.h"
#include "core/download.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "door/door.h"

namespace {

// A configured name as a path the archiver cannot take for an option.
std::string configured_path(const char* dos_name) {
  char resolved[game_settings::file_name_size];
  // An unresolved name becomes an empty path, which zip_file refuses, so the archive counts as
  // failed.
  if (!resolve_dos_path(dos_name, resolved, sizeof resolved)) return {};
  const std::string path = resolved;
  // A relative name such as -x.dat becomes ./-x.dat, which no longer starts with a dash.
  return path.empty() || path[0] == '/' ? path : "./" + path;
}

// The first file creates the archive, later ones are added to it; paths are left out so the
// archive holds the plain names.
bool zip_file(const std::string& archive, const std::string& file, bool create) {
  if (file.empty()) return false;
  std::vector<std::string> words = {"zip", "-q", "-j"};
  if (!create) words.emplace_back("-g");
  words.push_back(archive);
  words.push_back(file);
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  // The pointers refer to the text inside words, so words must not change from here until the
  // program has run.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  return run_program(argv.data(), -1, -1);
}

// Writes, packs and removes one report at a time, stopping at the first failure. Having no writer
// counts as success. Each load replaces the current colony in game().
bool add_colony_reports(const private_directory& directory, const std::string& archive,
                        colony_report_writer write_report) {
  if (write_report == nullptr) return true;
  game_state& g = game();
  for (const std::int16_t number : g.roster.colonies) {
    // Skips empty entries and colonies the player no longer owns, as the vote count does.
    if (!colony_entry_held(g.current_slot, number)) continue;
    load_colony(number);
    char name[32];
    // System 12, planet 3 gives S12P3.DAT.
    std::snprintf(name, sizeof name, "S%dP%d.DAT", g.colony.system, g.colony.planet);
    const std::string path = directory.file(name);
    const bool added = write_report(number, path.c_str()) && zip_file(archive, path, false);
    // Removed before the result is looked at, so a failed report does not stay behind either.
    remove_file(path.c_str(), false);
    if (!added) return false;
  }
  return true;
}

// Only Y agrees; Enter is accepted as a key but means no, matching the capital N in the prompt.
bool ask_to_download() {
  clear_screen();
  door_printf("%sThis will let you download your current game status.\r\n", colour_code(7));
  door_printf("The file transfered to you will require PKZIP to uncompress.\r\n");
  door_printf("The file will be transfered using ZModem.\r\n\r\n");
  door_printf("Do you still want to download the file (%sy/N%s)? %s", colour_code(15),
              colour_code(7), colour_code(15));
  return get_key_from("YN\r\n", true) == 'Y';
}

}  // namespace

bool build_status_archive(const private_directory& directory, const std::string& archive,
                          colony_report_writer write_report) {
  const game_settings& s = settings();
  char name[32];
  std::snprintf(name, sizeof name, "VLEXP%d.DAT", game().current_slot);
  const std::string exploration = directory.file(name);
  // The order matters: the first call creates the archive that the later ones add to, and the
  // chain stops at the first failure.
  const bool built = zip_file(archive, configured_path(s.player_scores_file), true) &&
                     zip_file(archive, configured_path(s.team_scores_file), false) &&
                     write_exploration_file(exploration.c_str()) &&
                     zip_file(archive, exploration, false) &&
                     add_colony_reports(directory, archive, write_report);
  // Runs whether or not the chain succeeded, even if it stopped before the report was written.
  remove_file(exploration.c_str(), false);
  return built;
}

namespace {

enum class download_result { sent, not_zipped, not_sent };

// Everything that lives in the private directory happens in here, with no key wait that could
// end the door before the directory is gone.
download_result build_and_send(const char* name, colony_report_writer write_report) {
  const private_directory directory;
  const std::string archive = directory.file(name);
  // The standings read every record again, the player's own among them.
  store_roster();
  // Rewrites the standings files that build_status_archive then packs, so this has to come first.
  compute_scores();
  if (!directory.made() || !build_status_archive(directory, archive, write_report)) {
    return download_result::not_zipped;
  }
  door_printf("Initiating transfer...\r\n\r\n");
  return send_file_to_caller(archive.c_str()) ? download_result::sent : download_result::not_sent;
}

}  // namespace

void download_status(colony_report_writer write_report) {
  if (!ask_to_download()) return;
  char name[32];
  std::snprintf(name, sizeof name, "STAT%d.ZIP", game().current_slot);
  door_printf("\r\n\r\nGenerating %s...please standby...\r\n\r\n", name);
  // By the time a result arrives here the private directory object has been destroyed, so a
  // message that waits for a key cannot hold the directory open.
  switch (build_and_send(name, write_report)) {
    case download_result::not_zipped:
      log_error(true, "Could not ZIP the status file.");
      break;
    case download_result::not_sent:
      log_error(false, "Failed to transfer the status file.");
      break;
    case download_result::sent:
      break;
  }
}
