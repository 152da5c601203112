/*
 * Drives the sysop's editor through a ship rename, optionally killing it on the way, and later
 * checks the index against the renames made. Each rename records whether the new name was seen on
 * the editor's screen, and the check relies on that to decide which names are possible.
 */
#include "tests/e2e/multinode_sysop.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>

#include "tests/e2e/multinode_world.h"

namespace e2e::multinode {
namespace {

constexpr const char* editor_exit_item = "[E] Exit Void Lancer Editor";
constexpr const char* player_menu_item = "[R] Return to the Void Lancer Editor";
constexpr duration editor_timeout = 20s;

// The names a captain's ship may carry: the last sure one and every later one.
struct possible_names {
  std::string sure;
  std::set<std::string> later;
};

}  // namespace

// True when the edit ended well or was killed as planned. The text in why must be empty on entry,
// since any text there counts as a failure.
bool rename_ship(const game_dir& dir, ship_rename& rename, std::string& why) {
  using clock = std::chrono::steady_clock;
  door_session editor(game_options(dir, {"-E"}));
  const auto kill_at = clock::now() + rename.killed_after.value_or(duration::max() / 2);
  bool killed = false;
  const auto shows = [&](const char* awaited) {
    const auto until = std::min(clock::now() + editor_timeout, kill_at);
    if (editor.wait_for_text(awaited, std::chrono::ceil<duration>(until - clock::now()))) {
      return true;
    }
    // A wait that ended at the kill's moment is no failure, so no reason is written.
    killed = clock::now() >= kill_at;
    if (!killed)
      why = std::string("the editor did not show \"") + awaited + "\":\n" + editor.dump();
    return false;
  };
  const auto step = [&](const std::string& keys, const char* awaited) {
    editor.type(keys);
    return shows(awaited);
  };
  // Each key goes out only after the screen before it has appeared. The last text awaited contains
  // the new name.
  const bool renamed =
      shows(editor_exit_item) && step("P", "Which Captain would you like to edit") &&
      step(rename.captain + "\r", player_menu_item) && step("S", "New Ship name [default = ") &&
      step(rename.ship + "\r", ("(Ship: " + rename.ship + ",").c_str());
  // Settled before leaving the editor, so a kill on the way out keeps the rename sure.
  rename.sure = renamed;
  if (renamed && step("R", editor_exit_item)) editor.type("E");
  if (killed) editor.send_signal(SIGKILL);
  const auto status = editor.wait_exit(editor_timeout);
  if (killed || !why.empty()) return killed;
  if (status == 0) return true;
  why = "the editor did not end well:\n" + editor.dump();
  return false;
}

// Expects the renames in the order they were made: after sure A, unsure B, sure C and unsure D,
// the index may hold C or D.
std::vector<std::string> check_ship_names(const game_dir& dir,
                                          const std::vector<ship_rename>& renames) {
  std::map<std::string, possible_names> names;
  for (const ship_rename& rename : renames) {
    possible_names& possible = names[rename.captain];
    if (rename.sure) {
      // A sure rename replaces whatever an earlier one may have left.
      possible = {rename.ship, {}};
    } else {
      possible.later.insert(rename.ship);
    }
  }
  std::vector<std::string> findings;
  for (int slot = 0; slot < max_players; ++slot) {
    const auto entry = read_index_entry(dir, slot);
    if (!entry) continue;
    const auto renamed = names.find(entry->captain_name);
    if (renamed == names.end()) continue;
    const possible_names& possible = renamed->second;
    const std::string ship = entry->ship_name;
    // Without a sure rename the ship's earlier name is not known here, so that captain is not
    // judged.
    if (!possible.sure.empty() && ship != possible.sure && possible.later.count(ship) == 0) {
      findings.push_back("the sysop named the ship of " + renamed->first + " " + possible.sure +
                         ", the index has " + ship);
    }
  }
  return findings;
}

}  // namespace e2e::multinode
