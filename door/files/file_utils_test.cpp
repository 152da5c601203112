/*
 * Runs the text helpers through tables of source, buffer size and expected result, and the file
 * helpers against real files in a scratch directory. Text sent to the caller is caught by a fake
 * connection placed in the process's door state for the length of a test. One test forks several
 * processes that make the same directory at once.
 */
#include "door/files/file_utils.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "door/door_state.h"
#include "door/testing/fake_connection.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// Puts a fake connection into the process-wide door state and takes it out again on destruction,
// so the state keeps no pointer to a dead object. Use one at a time, since a second would replace
// the first one's line.
class caller_output {
 public:
  caller_output() {
    door_state_of_process().online = 1;
    door_state_of_process().line = &line;
  }
  ~caller_output() {
    door_state_of_process().online = 0;
    door_state_of_process().line = nullptr;
  }
  fake_connection line;
};

TEST(CopyTextLine, StopsAtLineEndsAndTheSize) {
  const struct {
    const char* source;
    std::size_t size;
    const char* copied;
    std::size_t result;
  } cases[] = {
      {"abc", 10, "abc", 3},
      {"abc\r\ndef", 10, "abc", 8},
      {"ab\ncd", 10, "ab", 5},
      {"ab\x1a"
       "cd",
       10, "ab", 5},
      {"abcdef", 4, "abc", 3},
      {"abc", 4, "abc", 3},
      {"", 4, "", 0},
      {"abc", 1, "", 0},
  };
  for (const auto& c : cases) {
    // The old content shows that an empty copy still writes its NUL.
    char out[16] = "garbage";
    EXPECT_EQ(copy_text_line(out, c.source, c.size), c.result) << c.source;
    EXPECT_STREQ(out, c.copied) << c.source;
  }
}

TEST(TrimCopy, DropsTrailingBlanksOnly) {
  const struct {
    const char* source;
    std::size_t size;
    const char* result;
  } cases[] = {{"  name  ", 20, "  name"},
               {"    ", 20, ""},
               {"a b", 20, "a b"},
               {"abc   def", 5, "abc"},
               {"", 20, ""}};
  for (const auto& c : cases) {
    char out[20];
    EXPECT_STREQ(trim_copy(c.source, out, c.size), c.result) << c.source;
  }
}

TEST(PrintableCopy, TurnsControlCodesAndHighBytesIntoQuestionMarks) {
  const struct {
    const char* source;
    std::size_t size;
    const char* result;
  } cases[] = {{"Red Comets", 20, "Red Comets"},
               {"\x1b[2J\x1b]0;x\a", 20, "?[2J?]0;x?"},
               {"a\x9b"
                "1m\x7f",
                20, "a?1m?"},
               {"abcdef", 4, "abc"}};
  for (const auto& c : cases) {
    char out[20];
    EXPECT_STREQ(printable_copy(c.source, out, c.size), c.result) << c.source;
  }
}

TEST(NormalizeName, KeepsTwoWordsInCapitals) {
  const struct {
    const char* source;
    const char* result;
  } cases[] = {
      {"john quincy adams", "JOHN QUINCY"},
      {"  solo  ", "SOLO"},
      {"a\tb", "A B"},
      {"", ""},
      {"   ", ""},
      {"abcdefghijklmnopqrstuvwxyzabcdefghij x", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE X"},
  };
  for (const auto& c : cases) {
    char out[64];
    normalize_name(c.source, out, sizeof out);
    EXPECT_STREQ(out, c.result) << c.source;
  }
  char small[8];
  normalize_name("first second", small, sizeof small);
  EXPECT_STREQ(small, "FIRST S");
}

TEST(RemoveFile, DeletesAndAnnouncesOnlyExistingFiles) {
  scratch_dir dir;
  caller_output output;
  // The open reports -3 for a missing file, and remove_file returns it before it gets to the
  // announcement.
  EXPECT_EQ(remove_file("VLTeams.DAT", true), -3);
  EXPECT_EQ(output.line.sent(), "");

  write_file("vlteams.dat", "x");
  EXPECT_EQ(remove_file("VLTeams.DAT", true), 0);
  // The message carries the name as the caller wrote it, although the file deleted is spelled in
  // lower case.
  EXPECT_EQ(output.line.sent(), "Removing 'VLTeams.DAT'.\r\n");
  EXPECT_FALSE(fs::exists("vlteams.dat"));

  write_file("quiet.dat", "x");
  output.line.take_sent();
  EXPECT_EQ(remove_file("quiet.dat", false), 0);
  EXPECT_EQ(output.line.sent(), "");
  EXPECT_FALSE(fs::exists("quiet.dat"));
}

TEST(EnsureDirectory, MakesAMissingDirectoryOnce) {
  scratch_dir dir;
  EXPECT_EQ(ensure_directory("MESSAGES"), 0);
  EXPECT_TRUE(fs::is_directory("MESSAGES"));
  EXPECT_EQ(ensure_directory("messages"), 0);
  // The lower-case name was matched to MESSAGES, so no second directory appeared beside it.
  EXPECT_EQ(entries_here(), 1);
  write_file("plain", "");
  EXPECT_NE(ensure_directory("plain"), 0);
  // mkdir makes one level only, so a missing parent is a failure.
  EXPECT_NE(ensure_directory("none\\below"), 0);
}

// Nodes that start together all find the directory missing; each one of them gets it.
TEST(EnsureDirectory, SucceedsOnEveryNodeThatMakesItAtOnce) {
  scratch_dir dir;
  std::vector<pid_t> nodes;
  for (int node = 0; node < 16; ++node) {
    const pid_t pid = fork();
    // The child ends here through _exit, so it neither goes on with the tests nor runs the exit
    // handlers inherited from the parent.
    if (pid == 0) _exit(ensure_directory("MESSAGES") == 0 ? 0 : 1);
    nodes.push_back(pid);
  }
  for (const pid_t pid : nodes) {
    // -1 does not read as a normal exit, so a waitpid that fails also fails the test.
    int status = -1;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_TRUE(fs::is_directory("MESSAGES"));
}

}  // namespace
