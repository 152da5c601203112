// The web standings as a browser shows them: a world the real program built and maintained,
// its VLStand.html opened in headless Chromium, the map's parts found in the page the browser
// read and its picture taken.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/multinode_world.h"
#include "tests/e2e/pilot.h"

namespace e2e {
namespace {

using namespace multinode;

// Chromium from VL_CHROMIUM, else the first on PATH; empty when there is none.
std::string chromium_path() {
  if (const char* set = std::getenv("VL_CHROMIUM")) return set;
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "";
  for (std::size_t start = 0; start <= dirs.size();) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::filesystem::path candidate =
        std::filesystem::path(dirs.substr(start, end - start)) / "chromium";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

// Runs the browser over the page; its standard output (the page as read, with --dump-dom).
std::string run_chromium(const game_dir& dir, std::vector<std::string> args) {
  std::vector<std::string> argv = {chromium_path(),
                                   "--headless",
                                   "--disable-gpu",
                                   "--disable-quic",
                                   "--no-first-run",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-sync",
                                   "--user-data-dir=" + (dir / "browser").string()};
  // The browser's own sandbox cannot start under root.
  if (geteuid() == 0) argv.emplace_back("--no-sandbox");
  argv.insert(argv.end(), args.begin(), args.end());
  argv.push_back("file://" + (dir / "VLStand.html").string());
  spawn_options options;
  options.argv = argv;
  options.cwd = dir.path();
  options.stdio = stdio_kind::pipes;
  door_session browser(options);
  EXPECT_EQ(browser.wait_exit(120s), 0) << browser.error_output();
  return browser.raw();
}

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The distinct colours of a PNG picture; empty when it cannot be read.
std::set<std::uint32_t> colours_of(const std::filesystem::path& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, picture.c_str()) == 0) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width) * image.height);
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) return {};
  return {pixels.begin(), pixels.end()};
}

// Every colony but the free ones (never held), which the map leaves out.
std::size_t held_colonies(const game_dir& dir) {
  const std::string colonies = read_bytes(dir, "VLColony.DAT");
  std::size_t held = 0;
  for (std::size_t at = 0; at + colony_record::size <= colonies.size(); at += colony_record::size) {
    if (decode_at<colony_record>(colonies, at).owner != -1) ++held;
  }
  return held;
}

// Three veterans with their colonies; the first two on the Blue Sun team, one colony broken
// away.
void seed_teams(const game_dir& dir) {
  std::string index = read_bytes(dir, "VLIndex.DAT");
  for (std::size_t slot : {0U, 1U}) {
    const std::size_t at = index_header::size + slot * index_entry::size;
    index_entry entry = decode_at<index_entry>(index, at);
    entry.team = 0;
    encode_at(index, at, entry);
  }
  std::ofstream(dir / "VLIndex.DAT", std::ios::binary | std::ios::trunc) << index;
  std::string teams = read_bytes(dir, "VLTeams.DAT");
  team_record blue;
  std::snprintf(blue.name, sizeof blue.name, "Blue Sun");
  std::snprintf(blue.flag, sizeof blue.flag, "BS");
  blue.members.fill(100);
  blue.members[0] = 0;
  blue.members[1] = 1;
  encode_at(teams, 0, blue);
  std::ofstream(dir / "VLTeams.DAT", std::ios::binary | std::ios::trunc) << teams;
  const int broken_away = read_roster(dir, 2)->colonies[0];
  ASSERT_TRUE(update_colony_locked(dir, broken_away, [](colony_record& c) { c.owner = -2; }));
}

TEST(StandingsPage, TheBrowserShowsTheMapOfTheMaintainedWorld) {
  if (chromium_path().empty()) GTEST_SKIP() << "no chromium on PATH (./test installs it)";
  game_dir dir;
  std::string why;
  ASSERT_TRUE(seed_world(dir, make_pilots(3, 0), why)) << why;
  seed_teams(dir);
  door_session maintenance(game_options(dir, {"-M"}));
  ASSERT_EQ(maintenance.wait_exit(60s), 0) << maintenance.dump();

  const std::string page = run_chromium(dir, {"--dump-dom"});
  EXPECT_EQ(count_of(page, "class=\"star\""), 1000U);
  EXPECT_EQ(count_of(page, "class=\"imperial-world\""), 4U);
  EXPECT_EQ(count_of(page, "class=\"colony\""), held_colonies(dir));
  EXPECT_NE(page.find(", Admiral 01 (Blue Sun)</title>"), std::string::npos) << page;
  EXPECT_NE(page.find(", Independent</title>"), std::string::npos);
  EXPECT_NE(page.find("Arconis, Imperial world</title>"), std::string::npos);
  EXPECT_NE(page.find(">BS</span>"), std::string::npos) << "the flag beside the Captain";

  run_chromium(dir, {"--window-size=900,1800", "--screenshot=" + (dir / "page.png").string()});
  EXPECT_GT(colours_of(dir / "page.png").size(), 20U) << "the picture is blank";
}

}  // namespace
}  // namespace e2e
