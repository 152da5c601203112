// What a local player sees from the login prompt to the goodbye screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/e2e/harness.h"
#include "tests/e2e/pilot.h"

namespace e2e {
namespace {

// Starts the game in a door_session, types into it and checks the screens it draws, from the login
// prompt through banner and title screen to the goodbye. The fixture prepares a small world that
// the sessions run on. Later screens soon draw over earlier ones, so the tests wait for a text and
// then ask as_it_stood_after for the screen as that text left it. Rows and columns count from 0,
// which puts the status line on row 24, below rows 0 to 23.
constexpr int status_row = 24;
constexpr int bright_white = 15;
constexpr int brown = 6;

class Startup : public ::testing::Test {
 protected:
  Startup() {
    // A small world is enough for these screens and spares building a galaxy.
    write_small_world(dir);
  }

  // Starts a local game and logs in as name.
  std::unique_ptr<door_session> log_in(const std::string& name) {
    // Fatal ASSERT macros need a function returning void, so a missing prompt is only recorded
    // here and the name is typed all the same.
    auto s = std::make_unique<door_session>(game_options(dir));
    EXPECT_TRUE(s->wait_for_text("Please enter login: ")) << s->dump();
    s->type(name);
    s->key(key_code::enter);
    return s;
  }

  // GoogleTest builds a new fixture for each test, so no test sees another's world. Sessions are
  // locals of the test body and are gone before this member is destroyed.
  game_dir dir;
};

// The status line: user at the left, title centred, version ending in the last column, all
// bright white on brown.
void expect_status_line(const screen& shown, const std::string& user) {
  EXPECT_EQ(shown.find_in_row(status_row, user), 0) << shown.dump();
  // The title has 11 characters and 11 / 2 is 5, so it starts at column 35.
  EXPECT_EQ(shown.find_in_row(status_row, "Void Lancer"), 40 - 11 / 2) << shown.dump();
  // Twelve characters from column 68 end in column 79, the last one.
  EXPECT_EQ(shown.find_in_row(status_row, "Version 1.10"), 80 - 12) << shown.dump();
  for (int column = 0; column < 80; ++column) {
    const cell_look look = shown.cell(column, status_row);
    // ASSERT leaves only this helper at the first wrong cell, which avoids up to 80 repeated
    // failures; the calling test carries on.
    ASSERT_EQ(look.foreground, bright_white) << "column " << column;
    ASSERT_EQ(look.background, brown) << "column " << column;
  }
}

// Column print_centered gives a text of this many visible characters.
int centred_column(std::size_t visible) { return (80 - static_cast<int>(visible + 1)) / 2; }

// Gives the topmost match, or -1 if there is none. The default stops above the status line, which
// also holds the title and version and would otherwise match.
int row_of(const screen& shown, const std::string& text, int last_row = 23) {
  for (int row = 0; row <= last_row; ++row) {
    if (shown.find_in_row(row, text) >= 0) return row;
  }
  return -1;
}

TEST_F(Startup, LoginPromptThenSignOnBannerUnderTheStatusLine) {
  door_session s(game_options(dir));
  ASSERT_TRUE(s.wait_for_text("Please enter login: ")) << s.dump();
  const int prompt_row = row_of(s.console(), "Please enter login: ");
  EXPECT_EQ(s.console().find_in_row(prompt_row, "Please enter login: "), 0);
  // The prompt is 20 characters long including its final space, so the cursor waits at column 20.
  EXPECT_EQ(s.cursor(), (position{20, prompt_row}));

  s.type("rhea tarn");
  s.key(key_code::enter);
  // The title screen follows at once; look at the screen as the banner left it.
  ASSERT_TRUE(s.wait_for_output("Then use numeric pad to run menus")) << s.dump();
  const auto banner = s.console().as_it_stood_after("Then use numeric pad to run menus");
  // The name was typed in lower case; the game capitalises it here and shows it in capitals on the
  // status line.
  EXPECT_EQ(banner->row_text(prompt_row), "Please enter login: Rhea Tarn");
  const int top = row_of(*banner, "Void Lancer");
  ASSERT_GT(top, prompt_row) << banner->dump();
  EXPECT_EQ(banner->row_text(top), "Void Lancer");
  // rfind with position 0 tests for a prefix. The date after it varies, so the next check only
  // asks that something follows.
  EXPECT_EQ(banner->row_text(top + 1).rfind("Version 1.10  -  ", 0), 0u) << banner->dump();
  EXPECT_GT(banner->row_text(top + 1).size(), std::string("Version 1.10  -  ").size());
  EXPECT_EQ(banner->row_text(top + 2), "Requires ANSI/VT100 support");
  EXPECT_EQ(banner->row_text(top + 3), "Remember to set your Num Lock key...");
  EXPECT_EQ(banner->row_text(top + 4), "Then use numeric pad to run menus");
  expect_status_line(*banner, "RHEA TARN");
}

TEST_F(Startup, TitleScreenThenGoodbyeAndExitCodeZero) {
  const auto s = log_in("rhea tarn");
  ASSERT_TRUE(register_pilot(*s, "Rhea Tarn", "Kestrel")) << s->dump();
  s->type(" ");
  // Text on both rows is awaited, so the checks below don't run on a half-drawn screen.
  ASSERT_TRUE(s->wait_until([&] {
    return s->console().find_in_row(11, "Version 1.10") >= 0 &&
           s->console().find_in_row(23, "Press any key to continue...") >= 0;
  })) << s->dump();
  const auto banner = s->console().as_it_stood_after("Then use numeric pad to run menus");
  ASSERT_NE(banner, nullptr);
  const std::string version_line = banner->row_text(row_of(*banner, "Version 1.10  -  "));

  // " Version 1.10  -  <date> " centred on row 11, the date as the banner gave it.
  const int version_column = centred_column(version_line.size() + 2) + 1;
  EXPECT_EQ(s->row_text(11),
            std::string(static_cast<std::size_t>(version_column), ' ') + version_line)
      << s->dump();
  EXPECT_EQ(s->console().find_in_row(23, "Press any key to continue..."), centred_column(28));
  const position stars[] = {{75, 1},  {36, 2},  {7, 3},   {56, 4},  {21, 5},  {30, 7},
                            {11, 8},  {49, 8},  {69, 8},  {14, 13}, {67, 14}, {4, 19},
                            {22, 20}, {45, 20}, {71, 21}, {51, 22}};
  for (const position& star : stars) {
    EXPECT_EQ(s->cell(star.column, star.row).text, ".") << star.column << "," << star.row;
  }
  expect_status_line(s->console(), "RHEA TARN");

  s->type("x");
  ASSERT_TRUE(s->wait_for_text("C E N T R A L   C O M M A N D")) << s->dump();
  EXPECT_TRUE(exit_game(*s)) << s->dump();
  const auto goodbye = s->console().as_it_stood_after("Thanks for playing Void Lancer!");
  ASSERT_NE(goodbye, nullptr) << s->dump();
  EXPECT_EQ(goodbye->find_in_row(10, "Thanks for playing Void Lancer!"), centred_column(31))
      << goodbye->dump();
  // A local game has no BBS to return to.
  EXPECT_EQ(s->raw().find("Returning you to the"), std::string::npos) << s->dump();
  // Rows 2, 11 and 23 held a star, the version and the key prompt on the title screen, so
  // leftovers would show here.
  for (int row : {0, 2, 11, 12, 23}) EXPECT_EQ(goodbye->row_text(row), "") << goodbye->dump();
}

TEST_F(Startup, SysopSwitchNamesTheModeOnTheStatusLineWithoutLogin) {
  // Both spellings run on the same directory, the second on what the first left. No key is sent,
  // so the run must end by itself.
  for (const char* argument : {"-R", "/r"}) {
    SCOPED_TRACE(argument);
    door_session s(game_options(dir, {argument}));
    EXPECT_EQ(s.wait_exit(), 0) << s.dump();
    EXPECT_EQ(s.raw().find("Please enter login"), std::string::npos);
    const auto banner = s.console().as_it_stood_after("Then use numeric pad to run menus");
    ASSERT_NE(banner, nullptr) << s.dump();
    expect_status_line(*banner, "RESET INUSE");
    const auto goodbye = s.console().as_it_stood_after("Thanks for playing Void Lancer!");
    ASSERT_NE(goodbye, nullptr) << s.dump();
    EXPECT_EQ(s.raw().find("Returning you to the"), std::string::npos) << s.dump();
    EXPECT_EQ(goodbye->find_in_row(10, "Thanks for playing Void Lancer!"), centred_column(31));
  }
}

TEST_F(Startup, HelpPrintsTheCommandLinesAndExitsWithZero) {
  for (const char* argument : {"--help", "-h", "-?"}) {
    SCOPED_TRACE(argument);
    door_session s(game_options(dir, {argument}));
    EXPECT_EQ(s.wait_exit(), 0) << s.dump();
    EXPECT_NE(s.raw().find("voidlncr NODE DROPDIR TYPE"), std::string::npos) << s.dump();
    EXPECT_NE(s.raw().find("voidlncr -M"), std::string::npos) << s.dump();
    EXPECT_EQ(s.raw().find("Please enter login"), std::string::npos) << s.dump();
  }
}

}  // namespace
}  // namespace e2e
