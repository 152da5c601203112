/*
 * Exercises the shared message base on real files: storing, pushing out, counting, purging,
 * reopening and damaged or unwritable indexes. Most tests store through the fixture, then compare
 * the live numbers in memory with the text files on disk, reopening the base where the stored
 * state is what counts. Message numbers only grow, while slots and their files are reused. The
 * last test lets several processes store at once to show that they do not overwrite each other.
 */
#include "door/messages/message_base.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "door/testing/fake_clock.h"
#include "door/testing/message_base_fixture.h"
#include "tests/support/full_disk.h"

namespace {

namespace fs = std::filesystem;

TEST_F(message_base_fixture, AMissingIndexBecomesAnEmptyBaseOnDisk) {
  const std::string bytes = read_file("MESSAGES/VLMsgs.idx");
  // A 4-byte head and 100 entries of 24 bytes: 2404 bytes, all zero.
  EXPECT_EQ(bytes, std::string(4 + 100 * 24, '\0'));
  EXPECT_EQ(live_numbers(), std::vector<std::uint32_t>{});
}

TEST_F(message_base_fixture, AFullBasePushesOutTheOldestAndRemovesItsText) {
  // 99 is max - 1, the most a base of 100 entries keeps; the numbers run from 0 to 98.
  for (int i = 0; i < 99; ++i) store(to_player(1), {"message " + std::to_string(i)});
  ASSERT_EQ(live_numbers().size(), 99U);
  EXPECT_EQ(live_numbers().front(), 0U);
  EXPECT_EQ(read_file("MESSAGES/VLMsgs.0"), "message 0");

  store(to_player(1), {"the hundredth"});
  const std::vector<std::uint32_t> live = live_numbers();
  ASSERT_EQ(live.size(), 99U);
  EXPECT_EQ(live.front(), 1U);
  EXPECT_EQ(live.back(), 99U);
  // The new message takes the slot the stored index left free, so that until the new index was
  // stored no listed message's text was touched; the text pushed out is gone after it, and no
  // other text file was left behind.
  EXPECT_EQ(read_file("MESSAGES/VLMsgs.99"), "the hundredth");
  // Slots in the index are one higher than the file's suffix: slot 100 is VLMsgs.99.
  EXPECT_EQ(base.index[98].slot, 100);
  EXPECT_FALSE(fs::exists("MESSAGES/VLMsgs.0"));
  // 99 texts and the index.
  EXPECT_EQ(files_in("MESSAGES"), 100);

  // The next one takes the slot freed by the first push-out.
  store(to_player(1), {"the next"});
  // Number 100 pushes out number 1, but its text goes to file 0, since file 1 still belonged to a
  // listed message when the slot was chosen.
  EXPECT_EQ(read_file("MESSAGES/VLMsgs.0"), "the next");
  EXPECT_FALSE(fs::exists("MESSAGES/VLMsgs.1"));
}

TEST_F(message_base_fixture, NumbersAreNeverReused) {
  for (int i = 0; i < 3; ++i) store(to_player(2), {"x"});
  purge_messages(2, 0);
  // Reopened so that the next number has to come from disk, where no live message is left to
  // derive it from.
  open_base();
  EXPECT_EQ(live_numbers(), std::vector<std::uint32_t>{});
  EXPECT_EQ(base.next_number, 3U);
  store(to_player(2), {"y"});
  EXPECT_EQ(live_numbers(), std::vector<std::uint32_t>{3});

  purge_messages(2, 0);
  open_base();
  EXPECT_EQ(base.next_number, 4U);
  EXPECT_EQ(files_in("MESSAGES"), 1);
}

TEST_F(message_base_fixture, CountingStartsAtTheGivenNumberAndMatchesWhatIsGiven) {
  // Numbers 0-7: to players 1, 2, 1, all, team 4, 1, all, team 4.
  const message_header headers[] = {to_player(1), to_player(2), to_player(1), to_all(),
                                    to_team(4),   to_player(1), to_all(),     to_team(4)};
  for (const message_header& header : headers) store(header, {"text"});
  // Kind 0 is a player, 1 all and 2 a team. From number 3 with kind 1, messages 3 and 6 match,
  // giving 2; from 6 for player 1 there are none, as the last one is number 5.
  const struct {
    std::uint32_t first;
    int id;
    int kind;
    int count;
  } cases[] = {{5, 1, 0, 1},   {5, -1, 1, 1}, {5, 4, 2, 1}, {0, 1, 0, 3},
               {0, -1, -1, 8}, {3, -1, 1, 2}, {6, 1, 0, 0}, {8, -1, -1, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(count_messages(c.first, c.id, c.kind), c.count)
        << "from " << c.first << " id " << c.id << " kind " << c.kind;
  }
}

TEST_F(message_base_fixture, CountingSkipsMessagesThePlayerMayNotSeeAtTheStartOnly) {
  store(to_player(2), {"not for 1"});
  store(to_player(1), {"for 1"});
  store(to_player(2), {"not for 1 either"});
  base.may_see = [](const message_header& entry) { return entry.to == 1; };
  // The first visible message from 0 on is number 1; from there number 2 counts as well, though
  // may_see refuses it, which gives 2. Starting at 2 finds no visible message at all, so the count
  // is 0.
  EXPECT_EQ(count_messages(0, -1, -1), 2);
  EXPECT_EQ(count_messages(2, -1, -1), 0);
}

TEST_F(message_base_fixture, StoredTextKeepsInnerBlankLinesAndCutsTheRest) {
  store(to_player(1), {"First line   ", "", "Third"});
  // Trailing blanks are cut and each line but the last is filled to 80 bytes with NULs. The blank
  // line keeps one space, and the file ends right after "Third", at 165 bytes.
  const std::string expected =
      "First line" + std::string(70, '\0') + " " + std::string(79, '\0') + "Third";
  EXPECT_EQ(read_file("MESSAGES/VLMsgs.0"), expected);

  store(to_player(1), {});
  EXPECT_EQ(read_file("MESSAGES/VLMsgs.1"), std::string(2, '\0'));
}

TEST_F(message_base_fixture, LinesRunOnAndStopAtTheEndOfTheText) {
  clear_message_text();
  EXPECT_EQ(set_message_line(0, std::string(85, 'a').c_str()), 85);
  EXPECT_EQ(std::string(base.text, 86), std::string(85, 'a') + " ");
  EXPECT_EQ(set_message_line(49, std::string(90, 'z').c_str()), 90);
  EXPECT_EQ(std::string(base.text + 49 * 80, 80), std::string(80, 'z'));
  EXPECT_EQ(set_message_line(50, "past the end"), 12);
}

TEST_F(message_base_fixture, PurgeMatchesByIdAndKind) {
  // 0: to player 3; 1: from player 3 to all; 2: to team 3; 3: from team 3 to player 5;
  // 4: to player 5 from player 6; 5: to team 7.
  message_header from_three = to_all();
  from_three.from = 3;
  message_header from_team = to_player(5);
  from_team.from = 3;
  from_team.from_kind = 2;
  message_header from_six = to_player(5);
  from_six.from = 6;
  const message_header headers[] = {to_player(3), from_three, to_team(3),
                                    from_team,    from_six,   to_team(7)};
  // Id 3 of any kind removes 0 to 3, as addressee or as sender. With id -1 and kind 2 only the
  // addressee counts, so 2 and 5 go, while 3, sent by a team, stays.
  const struct {
    int id;
    int kind;
    std::vector<std::uint32_t> left;
  } cases[] = {{3, -1, {4, 5}}, {-1, 2, {0, 1, 3, 4}}, {3, 2, {0, 1, 4, 5}}, {3, 0, {2, 3, 4, 5}}};
  for (const auto& c : cases) {
    // Every case needs a new base, so that the numbers start at 0 again and match the list above.
    fs::remove_all("MESSAGES");
    fs::create_directory("MESSAGES");
    open_base();
    for (const message_header& header : headers) store(header, {"text"});
    purge_messages(c.id, c.kind);
    open_base();
    EXPECT_EQ(live_numbers(), c.left) << "id " << c.id << " kind " << c.kind;
    // One file per message left, plus the index.
    EXPECT_EQ(files_in("MESSAGES"), static_cast<long>(c.left.size()) + 1);
  }
}

TEST_F(message_base_fixture, AnIndexOfASmallerBaseIsRead) {
  store(to_player(1), {"kept"});
  // Keeps the head and the first 30 entries, 724 bytes, as a base with max 30 would have written;
  // it is then opened with the larger max.
  const std::string small = read_file("MESSAGES/VLMsgs.idx").substr(0, 4 + 30 * 24);
  write_file("MESSAGES/VLMsgs.idx", small);
  open_base();
  EXPECT_EQ(live_numbers(), std::vector<std::uint32_t>{0});
  EXPECT_EQ(base.next_number, 1U);
}

TEST_F(message_base_fixture, AnUnreadableIndexEndsTheDoor) {
  const scoped_fake_clock clock;  // the fatal message's pause passes at once
  store(to_player(1), {"kept"});
  const std::string index = read_file("MESSAGES/VLMsgs.idx");
  // The first is shorter than the head, the second holds the head and a single entry, 28 bytes.
  for (const std::string& bytes : {std::string("ab"), index.substr(0, 4 + 24)}) {
    write_file("MESSAGES/VLMsgs.idx", bytes);
    // The open runs in a child process, so its exit does not end the test; the error log it leaves
    // on disk can be read here.
    EXPECT_EXIT(open_base(), ::testing::ExitedWithCode(0), "");
    EXPECT_NE(read_file("Error.log").find("Error: Could not read message index file"),
              std::string::npos);
  }
}

// The index and the message files are replaced as wholes; a full disk keeps the old ones.
TEST(message_base_full_disk, AStoreThatRunsOutOfDiskKeepsTheOldIndex) {
  full_disk disk(256 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "mounting a small tmpfs is not permitted here";
  const scoped_fake_clock clock;
  fs::create_directory("MESSAGES");
  MessageBase base = message_store::settings(100);
  message_base_init(base);
  clear_message_text();
  set_message_line(0, "kept");
  write_message(false, message_store::to_all());
  // Read before the disk is filled, as the state that the failed store must leave behind.
  const std::string old = read_file("MESSAGES/VLMsgs.idx");
  disk.fill();
  set_message_line(0, "lost");
  EXPECT_EXIT(write_message(false, message_store::to_all()), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(read_file("MESSAGES/VLMsgs.idx"), old);
  // The index and the one kept text; the failed store leaves no partial file.
  EXPECT_EQ(message_store::files_in("MESSAGES"), 2);
  message_base_free(base);
}

struct crowd_case {
  std::uint16_t max;
  int nodes;
  int each;
};

void PrintTo(const crowd_case& c, std::ostream* out) {
  *out << c.nodes << " nodes of " << c.each << " messages, " << c.max << " entries";
}

class concurrent_store : public message_base_fixture,
                         public ::testing::WithParamInterface<crowd_case> {};

// Several nodes store at the same moment: every message gets its own number and slot, the
// newest max - 1 survive, and each survivor's text is its own.
TEST_P(concurrent_store, NoMessageIsLostOrOverwritten) {
  const crowd_case c = GetParam();
  use_max(c.max);
  // A starting signal: the children block reading the pipe until its write end is closed
  // everywhere, then all begin together.
  int start[2];
  ASSERT_EQ(pipe(start), 0);
  std::vector<pid_t> nodes;
  for (int node = 0; node < c.nodes; ++node) {
    const pid_t pid = fork();
    if (pid == 0) {
      // Without this the child would hold the write end open itself and never see the end of file.
      close(start[1]);
      char go = 0;
      // The end of file returns 0 and means go; only a real error is negative.
      if (read(start[0], &go, 1) < 0) _exit(1);
      MessageBase own = settings(c.max);
      message_base_init(own);
      for (int i = 0; i < c.each; ++i) {
        clear_message_text();
        set_message_line(0, text_of(node, i).c_str());
        write_message(false, to_player(1));
      }
      // A door that ends on a fatal error exits with 0, so 3 proves that the loop was completed.
      // _exit also keeps the child from running the parent's test teardown.
      _exit(3);
    }
    nodes.push_back(pid);
  }
  close(start[0]);
  // Closing the last write end releases the children, so this has to come after all forks and
  // before the waits.
  close(start[1]);
  for (const pid_t pid : nodes) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << read_file("Error.log");
  }

  open_base();
  const auto total = static_cast<std::uint32_t>(c.nodes * c.each);
  // Six nodes of 15 store 90 messages. With 100 entries all 90 stay; with 25 only 24 do, numbers
  // 66 to 89.
  const auto kept = std::min<std::uint32_t>(total, c.max - 1U);
  EXPECT_EQ(base.next_number, total);
  std::vector<std::uint32_t> expected(kept);
  for (std::uint32_t i = 0; i < kept; ++i) expected[i] = total - kept + i;
  EXPECT_EQ(live_numbers(), expected);
  std::set<std::string> texts;
  std::set<int> slots;
  for (std::uint32_t i = 0; i < kept; ++i) {
    slots.insert(base.index[i].slot);
    texts.insert(read_file("MESSAGES/VLMsgs." + std::to_string(base.index[i].slot - 1)));
  }
  // Sets drop duplicates, so a full count means that no two messages share a slot or a text.
  EXPECT_EQ(slots.size(), kept);
  EXPECT_EQ(texts.size(), kept);
  // Each node's messages keep the order in which it stored them.
  std::vector<int> last_of_node(static_cast<std::size_t>(c.nodes), -1);
  for (std::uint32_t i = 0; i < kept; ++i) {
    int node = -1;
    int message = -1;
    const std::string text = read_file("MESSAGES/VLMsgs." + std::to_string(base.index[i].slot - 1));
    ASSERT_EQ(std::sscanf(text.c_str(), "node %d message %d", &node, &message), 2) << text;
    // Entries are visited in number order, so a node's own counter must rise, with gaps allowed at
    // the start for what was pushed out; -1 lets message 0 pass.
    EXPECT_GT(message, last_of_node[static_cast<std::size_t>(node)]);
    last_of_node[static_cast<std::size_t>(node)] = message;
  }
  EXPECT_EQ(files_in("MESSAGES"), static_cast<long>(kept) + 1);
}

// The first crowd fits into its base; the second overflows it, so that slots are freed and reused
// while others store.
INSTANTIATE_TEST_SUITE_P(crowds, concurrent_store,
                         ::testing::Values(crowd_case{100, 6, 15}, crowd_case{25, 6, 15}));

}  // namespace
