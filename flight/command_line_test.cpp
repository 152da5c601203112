/*
 * Tests the command line from single keys to the effect of a command. Keys go through the
 * simulated line into poll_command_line, finished text goes straight through expansion and
 * splitting, and parsed commands are dispatched so that their output can be read back. The state
 * in flight() carries over between the steps of a test, so many checks depend on the order of the
 * lines before them.
 */
#include "flight/command_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "core/game_state.h"
#include "flight/commands.h"
#include "flight/errors.h"
#include "flight/flight_state.h"
#include "flight/flight_test_fixture.h"

namespace {

class command_line : public flight_fixture {
 protected:
  // The cast copies just the space_object part of the ship into table entry 0, which is made the
  // player's own.
  command_line() {
    flight().own_slot = 0;
    own_object() = static_cast<const space_object&>(game().roster.ship);
  }

  // Types keys and runs the line editor until it has a command or no key is left.
  bool type(const std::string& keys) {
    // Stops at the first finished command, so keys after an Enter stay unread. False means the
    // keys ran out with the line still being edited.
    line.type(keys);
    while (!line.typed_all()) {
      if (poll_command_line()) return true;
    }
    return false;
  }
  const char* current() const { return flight().command.line; }
  // Expands a finished line as Enter does and gives what is left to execute.
  std::string finished(const std::string& text) {
    char buffer[command_line_size] = {};
    std::strncpy(buffer, text.c_str(), command_line_size - 1);
    // Expansion must come before splitting: a macro may bring in semicolons of its own, and SET
    // must see the whole line to keep them.
    expand_line(buffer);
    split_commands(buffer);
    return buffer;
  }
  const char* history(int entry) const { return flight().command.history[entry]; }
};

TEST_F(command_line, commands_are_found_by_their_first_three_letters) {
  // Two letters are too few, so "wa 5" is unknown, while "?" alone finds the same entry as "hel".
  const struct {
    const char* line;
    int index;
  } cases[] = {{"war 5", 1}, {"WARP 5", 1}, {"wa 5", unknown_command}, {"? nav", 6}, {"?", 6},
               {"hel", 6},   {"fig s", 39}, {"", empty_line}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::strcpy(flight().command.line, c.line);
    EXPECT_EQ(parse_command(), c.index);
    EXPECT_STREQ(current(), "") << "the line is used up";
  }
  // Runs of spaces count as one separator, and only the command word is put in capitals. The words
  // are NAV, s, 12, a, b and c; d, e and f are dropped.
  std::strcpy(flight().command.line, "nav  s   12 a b c d e f");
  parse_command();
  const auto& words = flight().command.words;
  EXPECT_STREQ(words[0], "NAV");
  EXPECT_STREQ(words[1], "s");
  EXPECT_STREQ(words[2], "12");
  EXPECT_STREQ(words[5], "c") << "six words at most";
  // A word of 40 characters is cut to 34.
  std::strcpy(flight().command.line, std::string(40, 'x').c_str());
  parse_command();
  EXPECT_EQ(std::strlen(words[0]), 34u);
}

TEST_F(command_line, the_command_row_is_cleared_once_and_the_cursor_placed_only_for_an_echo) {
  // Terminal positions count from 1, so row 21 and column 47 of the command line appear as 22 and
  // 48.
  const std::string row_clear = "\x1b[22;48H\x1b[K";
  flight().command.row_clear = true;
  line.take_sent();
  // Keys that write nothing on the line place no cursor there, and a clear row is left alone.
  EXPECT_TRUE(type(std::string("\x01\x08\r", 3)));
  EXPECT_EQ(line.take_sent(), "");
  // The s stays in the line, so the "ca" typed further down completes it to "sca", the scan
  // command.
  EXPECT_FALSE(type("s"));
  EXPECT_EQ(line.take_sent(), "\x1b[22;48Hs");
  // A scan's page begins on the row the Enter has just cleared, and the Enter that ends the
  // page clears its prompt.
  EXPECT_TRUE(type("ca\r"));
  dispatch_command(parse_command());
  std::string sent = line.take_sent();
  // Counting the sequence shows that the page did not clear the row a second time after the Enter
  // had done so.
  EXPECT_EQ(occurrences(sent, row_clear), 1) << sent;
  EXPECT_LT(sent.find(row_clear), sent.find("Scanning star system."));
  EXPECT_TRUE(type("\r"));
  dispatch_command(parse_command());
  sent = line.take_sent();
  EXPECT_EQ(occurrences(sent, row_clear), 1) << sent;
  EXPECT_EQ(flight().popups.page_kind, 0);
}

TEST_F(command_line, history_lines_come_back_and_the_oldest_goes) {
  for (const char* text : {"one", "two", "three", "four", "five"}) finished(text);
  // The recalled line is remembered too, so the history becomes five, five, four, three, two. That
  // is why "!5" next finds two and not one.
  EXPECT_EQ(finished("!!"), "five");
  EXPECT_EQ(finished("!5 x"), "two x");
  // An exclamation mark inside a word recalls nothing.
  EXPECT_EQ(finished("a!b"), "a!b");
  EXPECT_STREQ(history(0), "a!b");
  EXPECT_STREQ(history(4), "four") << "one and two have gone";
  finished("!?");
  EXPECT_STRNE(flight().popups.message_lines[4], "") << "the listing shows";
  EXPECT_STREQ(history(0), "a!b") << "an empty result is not remembered";
}

TEST_F(command_line, an_insertion_too_long_for_the_line_is_left_out) {
  // The first $1 brings in 300 characters; the second would make 600 and vanishes whole, leaving
  // no "$1" behind.
  std::strcpy(game().roster.macros[0], std::string(300, 'm').c_str());
  const std::string twice = finished("$1$1");
  EXPECT_EQ(twice.size(), 300u);
}

TEST_F(command_line, set_keeps_the_rest_of_the_line_as_a_macro_and_runs_nothing) {
  EXPECT_EQ(finished("SET 2 tor 1 90;tor 2 270"), "");
  EXPECT_STREQ(game().roster.macros[1], "tor 1 90;tor 2 270");
  // The semicolon went into the macro, so no second command is waiting.
  EXPECT_FALSE(flight().command.pending);
  // The macro expands to two commands; the first is returned and the second waits for the next
  // poll, which takes it without a key.
  EXPECT_EQ(finished("$2"), "tor 1 90");
  EXPECT_TRUE(flight().command.pending);
  EXPECT_TRUE(poll_command_line());
  EXPECT_STREQ(current(), "tor 2 270");
  EXPECT_FALSE(flight().command.pending);
  EXPECT_EQ(finished("set 9 x"), "set 9 x") << "only macros 1 to 5";
  EXPECT_EQ(finished("$?"), "");
  EXPECT_STREQ(history(0), "set 9 x");
}

TEST_F(command_line, several_commands_go_one_per_pass) {
  // After the first split "b;c" is pending; the next poll takes b from it and leaves c for the one
  // after.
  EXPECT_EQ(finished("a;b;c"), "a");
  EXPECT_TRUE(poll_command_line());
  EXPECT_STREQ(current(), "b");
  EXPECT_TRUE(poll_command_line());
  EXPECT_STREQ(current(), "c");
  EXPECT_STREQ(history(0), "a;b;c") << "pending parts are not remembered on their own";
}

TEST_F(command_line, the_typed_line_holds_thirty_two_characters) {
  // The leading space is ignored and the last 8 of the 40 letters are refused, which leaves 32.
  // Two backspaces then bring it to 30.
  EXPECT_FALSE(type(" " + std::string(40, 'k')));
  EXPECT_EQ(flight().command.line_length, 32);
  EXPECT_FALSE(type("\b\b"));
  EXPECT_EQ(flight().command.line_length, 30);
  EXPECT_TRUE(type("\r"));
  EXPECT_EQ(std::string(current()), std::string(30, 'k'));
}

TEST_F(command_line, a_wrong_command_shows_its_error_popup) {
  set_graphics_mode(2);
  // Throws away what has been sent so far, so that the next check sees only the popup.
  line.take_sent();
  dispatch_command(unknown_command);
  const std::string sent = line.take_sent();
  EXPECT_NE(sent.find(std::string(colour_code(1)) + "\a>> Unrecognized command <<"),
            std::string::npos);
  // Both limits belong to the range: 151 is refused with its popup, while 150 passes and sends
  // nothing.
  EXPECT_FALSE(check_range(0, 150, 151, flight_error::radius_0_to_150));
  EXPECT_NE(line.take_sent().find(">> Radius must be 0-150 <<"), std::string::npos);
  EXPECT_TRUE(check_range(0, 150, 150, flight_error::radius_0_to_150));
  EXPECT_EQ(line.take_sent(), "");
}

TEST_F(command_line, small_commands_report_in_the_message_window) {
  const struct {
    const char* line;
    const char* shown;
  } cases[] = {
      {"per 20", " set to 20 ly"},
      {"per 0", " turned off."},
      {"per 151", ">> Radius must be 0-150 <<"},
      {"shi x", ">> Specify either fore or aft <<"},
      {"dis s", "Popup displays will now \"stick\""},
      {"dis x", ">> Specify either \"sticky\" <<"},
      {"dis r", "has been fully completed."},
      {"tim", "You have 60 minutes left"},
      {"pag bob", ">> You can only page the Sysop <<"},
      {"fue", ">> No fuel present <<"},
      {"end", ""},
  };
  // The cases share one flight and run in order: "per 0" undoes "per 20", and the refused "per
  // 151" must leave the perimeter at 0 for the check after the loop.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::strcpy(flight().command.line, c.line);
    line.take_sent();
    dispatch_command(parse_command());
    // The empty text expected for "end" is found in any output, so that case is really tested by
    // leave_requested below.
    EXPECT_NE(line.sent().find(c.shown), std::string::npos) << line.sent();
  }
  EXPECT_EQ(flight().perimeter, 0);
  EXPECT_TRUE(flight().leave_requested) << "END in orbit with nobody near";
  std::strcpy(flight().command.line, "shi f");
  dispatch_command(parse_command());
  EXPECT_EQ(game().roster.ship.fore_shields, 1);
}

TEST_F(command_line, help_pages_the_command_file_or_the_quick_reference) {
  std::filesystem::create_directory("Help");
  std::string text;
  for (int n = 0; n < 20; ++n) text += "navigation line " + std::to_string(n) + "\r\n";
  write_file("Help/HelpNAV.hlp", text);
  std::strcpy(flight().command.line, "? nav");
  line.take_sent();
  dispatch_command(parse_command());
  std::string sent = line.take_sent();
  EXPECT_NE(sent.find("Online Ship's Help"), std::string::npos);
  EXPECT_NE(sent.find("navigation line 16"), std::string::npos);
  EXPECT_EQ(sent.find("navigation line 17"), std::string::npos) << "19 rows to a page";
  EXPECT_EQ(flight().popups.page_kind, 2);
  // An empty line stands for the Enter that turns the page; the one after the last page closes the
  // listing.
  dispatch_command(empty_line);
  sent = line.take_sent();
  EXPECT_NE(sent.find("navigation line 19"), std::string::npos);
  EXPECT_TRUE(flight().popups.listing_done);
  dispatch_command(empty_line);
  EXPECT_EQ(flight().popups.page_kind, 0) << "the map is back";

  // Neither a help file for xyz nor the quick reference exists here, so the error logged is the
  // one for the quick reference, the file tried as a fallback.
  std::strcpy(flight().command.line, "hel xyz");
  dispatch_command(parse_command());
  EXPECT_NE(line.take_sent().find("Error opening help file"), std::string::npos);
  EXPECT_NE(read_file("Error.log").find("Error opening help file (Help\\QuickRef.hlp): "),
            std::string::npos);
}

}  // namespace
