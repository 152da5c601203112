// The harness itself, run against small shell programs whose output is known.
#include "tests/e2e/harness.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace e2e {
namespace {

// Runs short scripts in a door_session and checks what it reports: screen cells, raw bytes, exit
// status, and the delivery of keys and signals. shell() wraps a script for /bin/sh -c, and some
// tests adjust the returned options before the session starts. Where a test types or signals, it
// usually first waits for text the script prints, which shows that the child has got that far;
// wait_exit then collects the status. Rows and columns count from 0 here, but from 1 in the escape
// sequences.
spawn_options shell(const std::string& script) {
  spawn_options options;
  options.argv = {"/bin/sh", "-c", script};
  return options;
}

TEST(Harness, PlacesTextWhereTheCursorSequencesSay) {
  door_session s(shell("printf 'hello\\r\\n\\033[5;10Hworld\\033[25;69HVersion 1.10'"));
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(s.row_text(0), "hello");
  EXPECT_EQ(s.row_text(4), "         world");
  EXPECT_EQ(s.console().find_in_row(4, "world"), 9);
  // The 12 characters start at column 68 and fill the row up to column 79, so the cursor must stay
  // in the last cell instead of wrapping and scrolling the screen.
  EXPECT_EQ(s.console().find_in_row(24, "Version 1.10"), 68);
  EXPECT_EQ(s.cursor(), (position{79, 24}));
}

TEST(Harness, ReportsCellColoursAsPcColourNumbers) {
  // PC numbering swaps red and blue against SGR: 34 gives 1 and 31 gives 4. Bold adds 8 to the
  // foreground, so 1;33 is 6 + 8 = 14.
  struct colour_case {
    const char* sgr;
    int foreground;
    int background;
    bool bold;
    bool blink;
  };
  const colour_case cases[] = {
      {"0", 7, 0, false, false},         {"0;34", 1, 0, false, false},
      {"0;33", 6, 0, false, false},      {"0;1;33", 14, 0, true, false},
      {"0;1;37;43", 15, 6, true, false}, {"0;5;31", 4, 0, false, true},
      {"0;1;5;36", 11, 0, true, true},   {"0;32;44", 2, 1, false, false},
  };
  std::string script = "printf '";
  // Each sequence starts with 0, which clears the attributes of the case before; the X of case i
  // lands in column i of row 0.
  for (const colour_case& c : cases) script += std::string("\\033[") + c.sgr + "mX";
  script += "\\033[0m'";
  door_session s(shell(script));
  ASSERT_EQ(s.wait_exit(), 0);
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    SCOPED_TRACE(cases[i].sgr);
    const cell_look look = s.cell(i, 0);
    EXPECT_EQ(look.text, "X");
    EXPECT_EQ(look.foreground, cases[i].foreground);
    EXPECT_EQ(look.background, cases[i].background);
    EXPECT_EQ(look.bold, cases[i].bold);
    EXPECT_EQ(look.blink, cases[i].blink);
  }
}

TEST(Harness, KeysArriveAsTheirByteSequences) {
  // Raw mode, so the program sees the bytes exactly; it prints them back in hexadecimal.
  door_session s(shell("stty raw -echo; echo ready; dd bs=1 count=14 2>/dev/null | od -An -tx1"));
  // "ready" is printed after stty, so no key can arrive while the terminal would still translate
  // Enter or act on backspace.
  ASSERT_TRUE(s.wait_for_text("ready"));
  s.type("a");
  s.key(key_code::enter);
  s.key(key_code::backspace);
  s.key(key_code::f1);
  s.key(key_code::up);
  s.key(key_code::f10);
  ASSERT_EQ(s.wait_exit(), 0) << s.dump();
  // The lengths are 1 + 1 + 1 + 3 + 3 + 5 = 14, the count dd waits for; a missing byte would leave
  // it reading. od puts 16 bytes on a line, so they all show in one row.
  EXPECT_TRUE(s.console().contains("61 0d 08 1b 4f 50 1b 5b 41 1b 5b 32 31 7e")) << s.dump();
}

TEST(Harness, TypedLineReachesAProgramThatWaitsForIt) {
  door_session s(shell("printf 'Name: '; read name; echo \"Hello, $name.\""));
  ASSERT_TRUE(s.wait_for_text("Name: "));
  s.type("Rhea Tarn");
  s.key(key_code::enter);
  ASSERT_TRUE(s.wait_for_text("Hello, Rhea Tarn.")) << s.dump();
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST(Harness, AnswersCursorPositionQueries) {
  // The test types nothing: the session itself has to answer the query. The reply ESC[3;7R is six
  // bytes long, and tr makes its ESC visible as E.
  door_session s(shell(
      "stty raw -echo; printf '\\033[3;7H\\033[6n'; dd bs=1 count=6 2>/dev/null | tr '\\033' E"));
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_TRUE(s.console().contains("E[3;7R")) << s.dump();
}

TEST(Harness, KeepsTheRawByteStream) {
  door_session s(shell("printf 'ab\\b \\bc'"));
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(s.raw(), "ab\b \bc");
  EXPECT_EQ(s.row_text(0), "ac");
}

TEST(Harness, SeesAScreenThatWasDrawnOverAtOnce) {
  door_session s(shell("printf 'first screen\\033[2J\\033[Hsecond'; read x"));
  // The text is wiped by the same printf that writes it, so this wait is on the output and not on
  // the current screen.
  ASSERT_TRUE(s.wait_for_output("first screen"));
  ASSERT_TRUE(s.wait_for_text("second"));
  EXPECT_FALSE(s.console().contains("first screen"));
  const auto before = s.console().as_it_stood_after("first screen");
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->row_text(0), "first screen");
  EXPECT_EQ(s.console().as_it_stood_after("never sent"), nullptr);
  s.key(key_code::enter);
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST(Harness, GivesTheChildItsDirectoryEnvironmentAndWindow) {
  game_dir dir;
  spawn_options options = shell("echo \"[$TERM] [$PWD] [$VL_EXTRA]\"; stty size");
  options.cwd = dir.path();
  options.env = {"VL_EXTRA=given", "TERM=xterm"};
  door_session s(options);
  ASSERT_EQ(s.wait_exit(), 0);
  // This line has to fit in 80 columns, or the size printed by stty would not be on row 1.
  EXPECT_TRUE(s.console().contains("[xterm] [" + dir.path().string() + "] [given]")) << s.dump();
  EXPECT_EQ(s.row_text(1), "25 80");
}

TEST(Harness, ReportsExitCodesAndSignals) {
  struct exit_case {
    const char* script;
    int signal_number;  // sent once the program runs; 0 for none
    // A death by signal counts as 128 plus its number, 143 for SIGTERM; 127 is the shell's own
    // code for a command it cannot find.
    int status;
  };
  const exit_case cases[] = {
      {"exit 0", 0, 0},
      {"exit 3", 0, 3},
      {"echo up; exec sleep 100", SIGTERM, 128 + SIGTERM},
      {"/nonexistent/program", 0, 127},
  };
  for (const exit_case& c : cases) {
    SCOPED_TRACE(c.script);
    door_session s(shell(c.script));
    if (c.signal_number != 0) {
      ASSERT_TRUE(s.wait_for_text("up"));
      s.send_signal(c.signal_number);
    }
    EXPECT_EQ(s.wait_exit(), c.status);
    EXPECT_FALSE(s.running());
  }
}

TEST(Harness, WaitForTextGivesUpWhenTheProgramEndsWithoutIt) {
  door_session s(shell("echo something else"));
  EXPECT_FALSE(s.wait_for_text("never shown", 60s));
  EXPECT_TRUE(s.finished());
  EXPECT_TRUE(s.console().contains("something else"));
}

TEST(Harness, ClosingThePtyMasterHangsTheProgramUp) {
  door_session s(shell("echo up; exec sleep 100"));
  ASSERT_TRUE(s.wait_for_text("up"));
  s.hang_up();
  // No signal is sent by the test: closing the master makes the kernel send SIGHUP, which ends
  // sleep with 128 + 1 = 129.
  EXPECT_EQ(s.wait_exit(), 128 + SIGHUP);
}

TEST(Harness, PipeModeHasNoTerminalAndKeepsStandardErrorApart) {
  spawn_options options = shell(
      "if [ -t 0 ] || [ -t 1 ]; then echo tty; else echo no tty; fi; echo oops >&2; read line; "
      "echo \"read $line\"");
  options.stdio = stdio_kind::pipes;
  door_session s(options);
  ASSERT_TRUE(s.wait_for_text("no tty"));
  // A plain newline, because without a terminal nothing turns the carriage return of Enter into
  // the line end that read needs.
  s.type("input\n");
  ASSERT_EQ(s.wait_exit(), 0);
  // Neither CR LF nor an echo of the input appears, as both would come from a terminal.
  EXPECT_EQ(s.raw(), "no tty\nread input\n");
  EXPECT_EQ(s.error_output(), "oops\n");
}

TEST(Harness, PipeModeHangUpIsEndOfInput) {
  // read fails at end of input, which selects exit 0; a line received would give 1.
  spawn_options options = shell("if read line; then exit 1; else exit 0; fi");
  options.stdio = stdio_kind::pipes;
  door_session s(options);
  s.hang_up();
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST(Harness, HandsOverASocketAndOnlyTheDescriptorsAskedFor) {
  int kept[2];
  int not_kept[2];
  ASSERT_EQ(pipe(kept), 0);
  ASSERT_EQ(pipe(not_kept), 0);
  const std::string k = std::to_string(kept[1]);
  const std::string n = std::to_string(not_kept[1]);
  // bash, as the descriptor numbers the test gets may well have two digits.
  spawn_options options;
  options.argv = {"/bin/bash", "-c",
                  "echo hello caller >&60; read reply <&60; echo \"caller said $reply\"; "
                  "echo kept >&" +
                      k + "; if [ -e /proc/self/fd/" + n +
                      " ]; then echo leaked; else echo closed; fi"};
  options.line_fd = 60;
  options.keep_fds = {kept[1]};
  door_session s(options);
  // The parent's write ends are closed once the child has its own, so that the read below meets
  // end of file instead of blocking if nothing was written.
  close(kept[1]);
  close(not_kept[1]);
  ASSERT_TRUE(s.line().wait_for_text("hello caller")) << s.line().dump();
  s.line().type("fine\n");
  ASSERT_EQ(s.wait_exit(), 0) << s.dump();
  EXPECT_TRUE(s.console().contains("caller said fine")) << s.dump();
  EXPECT_TRUE(s.console().contains("closed")) << s.dump();
  char buffer[16] = {};
  EXPECT_EQ(read(kept[0], buffer, sizeof buffer), 5) << s.dump();
  EXPECT_STREQ(buffer, "kept\n");
  close(kept[0]);
  close(not_kept[0]);
}

TEST(Harness, GameDirCopiesTheDataFilesAndCleansUp) {
  game_dir data;
  std::filesystem::create_directories(data / "help");
  data.write_file("help/intro.txt", "welcome\r\n");
  const char* saved = std::getenv("VL_DATA");
  // Copied because the setenv below may invalidate the pointer getenv returned.
  const std::string saved_value = saved == nullptr ? "" : saved;
  setenv("VL_DATA", data.path().c_str(), 1);
  std::filesystem::path copy_path;
  {
    game_dir copy;
    copy_path = copy.path();
    std::ifstream in(copy / "help/intro.txt", std::ios::binary);
    std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(contents, "welcome\r\n");
  }
  EXPECT_FALSE(std::filesystem::exists(copy_path));
  // An unset variable and an empty one are told apart, so that later tests in this process find
  // the environment as it was.
  if (saved == nullptr) {
    unsetenv("VL_DATA");
  } else {
    setenv("VL_DATA", saved_value.c_str(), 1);
  }
}

TEST(Harness, GroupKeepsEverySessionReadingWhileWaiting) {
  // Each program writes far more than a pty holds before it can finish (200 kB in lines of
  // the screen's width, few for the screen to scroll); waiting on one session must keep
  // draining the others.
  session_group nodes;
  for (int node = 1; node <= 3; ++node) {
    // 200000 characters make 2500 rows of 80. The final read keeps each program alive until Enter
    // is sent.
    nodes.start(shell("head -c 200000 /dev/zero | tr '\\0' x; echo; echo node " +
                      std::to_string(node) + " done; read x"));
  }
  // A stalled session never finishes: the wait allows a minute for a busy machine.
  ASSERT_TRUE(nodes.wait_all_for_text("done", 60s));
  EXPECT_TRUE(nodes[2].console().contains("node 3 done"));
  for (std::size_t i = 0; i < nodes.size(); ++i) nodes[i].key(key_code::enter);
  // A session that did not end in time has no status, and an empty optional is unequal to 0, so it
  // fails here too.
  for (const std::optional<int>& status : nodes.wait_all_exit(60s)) EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace e2e
