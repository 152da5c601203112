/*
 * Runs the command line's switch readers against tables of argument lists, each without the
 * program name, as main passes them. Every case is turned into an argv-style array of pointers and
 * handed over with its length. The tables pin down both what selects a mode and what must fall
 * through, such as a BBS door start with its three arguments.
 */
#include "app/sysop_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(sysop_mode, SwitchesAreRecognisedOnlyAlone) {
  struct switch_case {
    std::vector<std::string> arguments;
    // The mode expected; none also stands for arguments that are no switch at all, so "-x" and "M"
    // give the same answer.
    sysop_mode mode;
  };
  const switch_case cases[] = {
      {{"-m"}, sysop_mode::maintenance},
      {{"/M"}, sysop_mode::maintenance},
      {{"-E"}, sysop_mode::editor},
      {{"/i"}, sysop_mode::initialise},
      {{"-R"}, sysop_mode::reset_in_use},
      {{"-reset"}, sysop_mode::reset_in_use},
      {{"-x"}, sysop_mode::none},
      {{"M"}, sysop_mode::none},
      {{"-"}, sysop_mode::none},
      {{"-M", "extra"}, sysop_mode::none},
      {{}, sysop_mode::none},
      {{"3", "/bbs/node3", "GAP"}, sysop_mode::none},
  };
  for (const switch_case& c : cases) {
    std::vector<char*> argv;
    argv.reserve(c.arguments.size());
    // The pointers borrow the table's own strings, which outlive the call; the cast only fits the
    // parameter type.
    for (const std::string& a : c.arguments) argv.push_back(const_cast<char*>(a.c_str()));
    EXPECT_EQ(recognise_switch(static_cast<int>(argv.size()), argv.data()), c.mode)
        << (c.arguments.empty() ? "(none)" : c.arguments[0]);
  }
}

TEST(sysop_mode, EachModeNamesItselfForTheStatusLineAndLog) {
  EXPECT_STREQ(mode_name(sysop_mode::editor), "Game Editor");
  EXPECT_STREQ(mode_name(sysop_mode::initialise), "Initializing");
  EXPECT_STREQ(mode_name(sysop_mode::maintenance), "Maintenance");
  EXPECT_STREQ(mode_name(sysop_mode::reset_in_use), "Reset InUse");
  EXPECT_STREQ(mode_name(sysop_mode::none), "");
}

TEST(sysop_mode, TheWorldCheckTakesAnOptionalDirectory) {
  // A null directory means the arguments do not ask for a world check, which differs from "-C"
  // alone, where the answer is ".".
  const struct {
    std::vector<std::string> arguments;
    const char* directory;
  } cases[] = {
      {{"-C"}, "."},
      {{"/c", "BACKUP/20261224-040000"}, "BACKUP/20261224-040000"},
      {{"-C", "a", "b"}, nullptr},
      {{"-CX"}, nullptr},
      {{"-M"}, nullptr},
      {{"1", "/bbs/node1", "GAP"}, nullptr},
      {{}, nullptr},
  };
  for (const auto& c : cases) {
    std::vector<char*> argv;
    argv.reserve(c.arguments.size());
    for (const std::string& a : c.arguments) argv.push_back(const_cast<char*>(a.c_str()));
    const char* directory = world_check_directory(static_cast<int>(argv.size()), argv.data());
    // Compares presence first, so a case expecting null passes here and the text is compared only
    // when both pointers are set.
    EXPECT_EQ(directory == nullptr, c.directory == nullptr);
    if (directory != nullptr && c.directory != nullptr) {
      EXPECT_STREQ(directory, c.directory);
    }
  }
}

}  // namespace
