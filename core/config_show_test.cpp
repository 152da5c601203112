/*
 * Runs the listing through a door session and checks the bytes the caller receives: two screens,
 * each starting with a clear and followed by a key prompt. The expected text comes from the same
 * screen builders, so this covers order, prompts and names in use rather than layout.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <numeric>
#include <string>

#include "core/config.h"
#include "core/config_listing.h"
#include "door/testing/session_fixture.h"

namespace {

std::string joined(const std::vector<std::string>& lines) {
  return std::accumulate(lines.begin(), lines.end(), std::string());
}

// The door's listing of the process settings, as a caller online receives it.
class config_show_test : public session_fixture {
 protected:
  // The settings are shared by the whole process, so they are reset on both sides of a test to
  // keep values from leaking between tests.
  config_show_test() { settings() = game_settings{}; }
  ~config_show_test() override { settings() = game_settings{}; }
};

TEST_F(config_show_test, two_cleared_screens_each_ended_by_a_key) {
  config_handler("SYSOP_PASSWORD", "hidden");
  config_handler("TIME_FILE", "not-in-use.tim");
  // The name the door holds differs from the TIME_FILE line above, so the screen shows which of
  // the two it took.
  std::snprintf(state().time_file_name, sizeof state().time_file_name, "%s", "door.tim");
  // One key for each of the two prompts; typed_all then confirms that both were consumed.
  line.type("xy");
  show_configuration();
  EXPECT_TRUE(line.typed_all());

  // The clear's own homing gives way to the placement that follows it.
  const std::string home = "\x1b[2J\x1b[1;1H";
  const std::string first = home + joined(config_settings_screen(settings()));
  const std::string second =
      home + joined(config_files_screen(settings(), error_log_name(), "door.tim"));
  const std::string& sent = line.sent();
  const std::size_t first_at = sent.find(first);
  const std::size_t second_at = sent.find(second);
  ASSERT_EQ(first_at, 0u);
  ASSERT_NE(second_at, std::string::npos);
  // The text after the first screen and before the second, so a prompt found here can only be the
  // first one.
  const std::string between = sent.substr(first.size(), second_at - first.size());
  EXPECT_NE(between.find("Press any key to continue..."), std::string::npos);
  EXPECT_NE(sent.find("Press any key to continue...", second_at), std::string::npos);
  EXPECT_NE(sent.find("[door.tim]"), std::string::npos);
  EXPECT_EQ(sent.find("hidden"), std::string::npos);
}

}  // namespace
