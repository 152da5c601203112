/*
 * Each test stores messages, types a string of keys into the reader and checks the screen it
 * leaves, the number it returns and the bells it rang. The screen is rebuilt by feeding the bytes
 * sent on the line to a screen model, so the checks see what a player would see. After a run the
 * tests open the base again to check what was stored.
 */
#include "door/messages/message_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "door/testing/message_base_fixture.h"
#include "door/testing/screen_model.h"
#include "door/testing/session_fixture.h"

namespace {

// Shows both arguments, so "Name 4/2" proves that id 4 and kind 2 arrived in the right order.
void name_text(std::int16_t id, std::int16_t kind, char* text, std::size_t size) {
  std::snprintf(text, size, "Name %d/%d", id, kind);
}

void time_words(std::uint32_t time, char* text, std::size_t size) {
  std::snprintf(text, size, "T%u", time);
}

class reader_test : public session_fixture, public message_store {
 protected:
  // Every message may be deleted by default; tests that need a refusal put in their own handler.
  reader_test() {
    base.addressee_name = name_text;
    base.time_text = time_words;
    base.may_delete = [](const message_header&) { return true; };
  }
  // Runs the reader from first_number with the keys typed and gives the screen it left.
  screen_model read(const char* keys, std::uint32_t first_number = 0) {
    // Drops earlier output, so the screen and the bell count come from this run alone.
    line.take_sent();
    line.type(keys);
    result = read_messages(first_number, 1, 0, 0);
    // The keys must end in Q, as the reader returns on nothing else here, and none may be left
    // over.
    EXPECT_TRUE(line.typed_all());
    screen_model screen;
    screen.feed(line.sent());
    return screen;
  }
  void store_lines(int count) {
    clear_message_text();
    for (int i = 0; i < count; ++i) {
      set_message_line(i, ("line " + std::to_string(i + 1)).c_str());
    }
    write_message(false, to_player(1));
  }
  static std::string at(const screen_model& screen, int column, int row, std::size_t length) {
    // The padding keeps substr inside the string when the row's text ends before the column.
    return (screen.row_text(row) + std::string(80, ' '))
        .substr(static_cast<std::size_t>(column), length);
  }

  std::uint32_t result = 0;
};

// Forty lines make pages of 15, 15 and 10 lines. A third '=' finds nothing further and rings the
// bell, as does '-' on the first page.
TEST_F(reader_test, AFortyLineMessagePagesWithMoreAndEndsOnItsThirdPage) {
  store_lines(40);
  const struct {
    const char* keys;
    int first_line;
    int lines;
    bool more;
    int bells;
  } pages[] = {{"Q", 1, 15, true, 0},      {"=Q", 16, 15, true, 0},   {"==Q", 31, 10, false, 0},
               {"===Q", 31, 10, false, 1}, {"==--Q", 1, 15, true, 0}, {"-Q", 1, 15, true, 1}};
  for (const auto& page : pages) {
    const screen_model screen = read(page.keys);
    for (int i = 0; i < page.lines; ++i) {
      EXPECT_EQ(screen.row_text(5 + i), "line " + std::to_string(page.first_line + i)) << page.keys;
    }
    if (page.lines < 15) {
      EXPECT_EQ(screen.row_text(5 + page.lines), "END OF MESSAGE");
    }
    EXPECT_EQ(at(screen, 72, 20, 6), page.more ? "[More]" : "[    ]") << page.keys;
    EXPECT_EQ(screen.bells(), page.bells) << page.keys;
    EXPECT_EQ(result, 0U);
  }
}

// Only the message shown gets a read time; the second stays unread because the reader never
// reached it.
TEST_F(reader_test, TheScreenShowsTheHeaderAndTheFirstReaderMarksTheMessageRead) {
  message_header header = to_team(4);
  header.from = 2;
  clear_message_text();
  set_message_line(0, "hello");
  write_message(false, header);
  write_message(false, to_player(1));
  const std::uint32_t sent = base.index[0].sent;

  // A minute passes between sending and reading, so the two times on the screen differ.
  time.clock.advance(60 * 1000);
  const screen_model screen = read("Q");
  const std::uint32_t now = static_cast<std::uint32_t>(time.clock.wall_time());
  open_base();
  EXPECT_EQ(base.index[0].read, now);
  EXPECT_EQ(base.index[1].read, 0U);
  // The title has 27 characters, which leaves 26 columns before it on an 80-column row.
  EXPECT_EQ(screen.row_text(0), std::string(26, ' ') + "M E S S A G E   V I E W E R");
  EXPECT_EQ(screen.row_text(2),
            "To  : Name 4/2" + std::string(43, ' ') + "Sent: T" + std::to_string(sent));
  EXPECT_EQ(screen.row_text(3),
            "From: Name 2/0" + std::string(43, ' ') + "Read: T" + std::to_string(now));
  EXPECT_EQ(screen.row_text(5), "hello");
  EXPECT_EQ(screen.row_text(6), "END OF MESSAGE");
  EXPECT_EQ(screen.row_text(21),
            "[=] [-]  [N] Next  [P] Previous  [R] Reply  [D] Delete  [S] Start at #  [Q] Quit");
  EXPECT_EQ(screen.row_text(23),
            "Messages range from 00000000 to 00000001.         Current: 00000000   Page:   1");
}

// Messages 0 and 2 are visible, 1 and 3 are not. A result of 4 is the base's next number, meaning
// the reader stood at the end. From 0, "NPPQ" goes to 2, back to 0, and rings on the second P.
TEST_F(reader_test, NextAndPreviousStopAtTheEndsOfTheMessagesThePlayerMaySee) {
  for (int i = 0; i < 4; ++i) write_message(false, to_player(i % 2 == 0 ? 1 : 2));
  base.may_see = [](const message_header& entry) { return entry.to == 1; };
  const struct {
    const char* keys;
    std::uint32_t first;
    std::uint32_t result;
    int bells;
  } cases[] = {{"Q", 0, 0, 0},    {"NQ", 0, 2, 0},   {"\rQ", 1, 4, 0}, {"NNQ", 0, 4, 0},
               {"NNNQ", 0, 4, 1}, {"NNPQ", 0, 2, 0}, {"PQ", 0, 0, 1},  {"Q", 3, 4, 0},
               {"PPQ", 3, 0, 0},  {"NPPQ", 0, 0, 1}};
  for (const auto& c : cases) {
    const screen_model screen = read(c.keys, c.first);
    EXPECT_EQ(result, c.result) << c.keys << " from " << c.first;
    EXPECT_EQ(screen.bells(), c.bells) << c.keys << " from " << c.first;
  }
}

// The reader moves forward after a deletion, never back: message 0 is still there, but with
// nothing after 1 the end page appears and the result is the next number, 2.
TEST_F(reader_test, DeletingTheLastVisibleMessageLeavesNoMoreMessages) {
  store_lines(1);
  store_lines(2);
  const screen_model screen = read("DYQ", 1);
  open_base();
  EXPECT_EQ(live_numbers(), std::vector<std::uint32_t>{0});
  EXPECT_EQ(files_in("MESSAGES"), 2);
  EXPECT_EQ(screen.row_text(10), std::string(31, ' ') + "No more messages.");
  // The number and the page are wiped along with the message.
  EXPECT_EQ(at(screen, 50, 23, 30), "Current:            Page:     ");
  EXPECT_EQ(screen.row_text(2), "To  :" + std::string(52, ' ') + "Sent:");
  EXPECT_EQ(result, 2U);
}

// Answering N keeps the message without a bell. When the handler refuses, the bell rings at once
// and no question is asked.
TEST_F(reader_test, DeletingNeedsLeaveAndAYes) {
  store_lines(1);
  EXPECT_EQ(read("DNQ").bells(), 0);
  base.may_delete = [](const message_header&) { return false; };
  EXPECT_EQ(read("DQ").bells(), 1);
  open_base();
  EXPECT_EQ(live_numbers(), std::vector<std::uint32_t>{0});
}

// Kept outside the test because the handlers are lambdas that capture nothing.
int special_calls = 0;

// The comparisons count the call and fix the answer: above 0 is true after the first call, below 0
// is false. If deleted, the following message becomes current, so the result is one higher.
TEST_F(reader_test, TheSpecialActionRunsOnceAndDeletesWhenItSaysSo) {
  for (const bool deletes : {true, false}) {
    special_calls = 0;
    message_header offer = to_player(1);
    offer.special = 2;
    write_message(false, offer);
    write_message(false, to_player(1));
    base.special_action = deletes ? [](const message_header&) { return ++special_calls > 0; }
                                  : [](const message_header&) { return ++special_calls < 0; };
    read("Q", base.next_number - 2);
    EXPECT_EQ(special_calls, 1);
    EXPECT_EQ(result, deletes ? base.next_number - 1 : base.next_number - 2);
    // Clears the player's messages for the next round. Numbering goes on, which is why the checks
    // count back from next_number.
    purge_messages(1, 0);
  }
}

// In an empty base S rings the bell and asks nothing. Later 3 is too low, 12 too high and x no
// number, giving three bells before 8 is accepted; a bare Enter keeps the current message, 7.
TEST_F(reader_test, StartAtAsksForANumberInsideTheRange) {
  EXPECT_EQ(read("SQ").bells(), 1);
  EXPECT_EQ(read("SQ").row_text(23).substr(0, 41), "Messages range from          to         .");
  for (int i = 0; i < 6; ++i) write_message(false, to_player(1));
  purge_messages(1, 0);
  for (int i = 0; i < 4; ++i) write_message(false, to_player(1));
  // Numbers 6 to 9 are live.
  const screen_model screen = read("S3\r12\rx\r8\rQ");
  EXPECT_EQ(result, 8U);
  EXPECT_EQ(screen.bells(), 3);
  read("S\rQ", 7);
  EXPECT_EQ(result, 7U);
}

message_header composed;

TEST_F(reader_test, AReplyGoesOutFromThePlayerAndTheReaderComesBack) {
  message_header original = to_player(1);
  original.from = 5;
  write_message(false, original);
  // Records the header as the reader passed it, then addresses the reply to the original sender.
  base.compose = [](message_header& header, bool reply) {
    composed = header;
    header.to = header.from;
    header.to_kind = header.from_kind;
    return reply;
  };
  // Ctrl-Z ends the reply's text, and the Q after it reaches the reader again.
  const screen_model screen = read("RThanks\x1aQ");
  EXPECT_EQ(composed.number, 0U);
  EXPECT_EQ(composed.from, 5);
  open_base();
  ASSERT_EQ(live_numbers(), (std::vector<std::uint32_t>{0, 1}));
  EXPECT_EQ(base.index[1].to, 5);
  // The sender is the player id given to read_messages, not the 5 that compose was shown.
  EXPECT_EQ(base.index[1].from, 1);
  EXPECT_EQ(read_file("MESSAGES/VLMsgs.1"), "Thanks");
  EXPECT_EQ(result, 0U);
  EXPECT_EQ(screen.row_text(21).substr(0, 7), "[=] [-]");
}

}  // namespace
