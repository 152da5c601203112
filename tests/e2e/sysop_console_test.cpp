// The sysop's console of a running node: a second terminal attached with -S sees the caller's
// screen and its keys are the sysop's function keys, the page's answer and the chat.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/pilot.h"
#include "tests/support/door_sys.h"

namespace e2e {
namespace {

constexpr const char* control_last_item = "[R] Return to Central Command";
constexpr const char* alt_f1 = "\x1b[1;3P";

class SysopConsole : public ::testing::Test {
 protected:
  SysopConsole() {
    write_small_world(dir);
    std::filesystem::create_directories(dir.path() / "node1");
    dir.write_file("node1/door.sys", door_sys_text("Rhea Tarn"));
  }

  // A new pilot on the door's own terminal, at Central Command.
  // With driven_clock on a clock the test moves.
  std::unique_ptr<door_session> caller_at_central_command(bool driven_clock = false) {
    spawn_options options = game_options(dir, {"1", (dir.path() / "node1").string(), "gap"});
    options.driven_clock = driven_clock;
    auto s = std::make_unique<door_session>(options);
    EXPECT_TRUE(register_pilot(*s, "Rhea Tarn", "Starfarer") && reach_central_command(*s))
        << s->dump();
    return s;
  }

  std::unique_ptr<door_session> attach() {
    auto c = std::make_unique<door_session>(game_options(dir, {"-S", "1"}));
    // The caller's screen is drawn over the notice at once.
    EXPECT_TRUE(c->wait_for_output("Attached to node 1")) << c->dump();
    return c;
  }

  std::filesystem::path socket_path() const { return dir.path() / "VLNode1.SCK"; }

  void page(door_session& caller) {
    caller.type("I");
    ASSERT_TRUE(caller.wait_for_text(control_last_item)) << caller.dump();
    caller.type("P");
    ASSERT_TRUE(caller.wait_for_text("page the sysop (Y/N)? ")) << caller.dump();
    caller.type("Y");
    ASSERT_TRUE(caller.wait_for_text(" Paging Sysop now")) << caller.dump();
  }

  game_dir dir;
};

TEST_F(SysopConsole, TheSocketIsTheNodeUsersAloneAndGoesWithTheNode) {
  auto caller = caller_at_central_command();
  struct stat info {};
  ASSERT_EQ(lstat(socket_path().c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(info.st_uid, geteuid());
  ASSERT_TRUE(exit_game(*caller)) << caller->dump();
  EXPECT_FALSE(std::filesystem::exists(socket_path()));
}

TEST_F(SysopConsole, ASocketLeftByANodeThatDiedDoesNotBlockTheNext) {
  {
    auto caller = caller_at_central_command();
    kill(caller->pid(), SIGKILL);
    caller->wait_exit();
  }
  ASSERT_TRUE(std::filesystem::exists(socket_path()));
  // The dead node's record still says it is in use; -R clears it as a sysop would.
  door_session reset(game_options(dir, {"-R"}));
  ASSERT_EQ(reset.wait_exit(), 0);
  door_session caller(game_options(dir, {"1", (dir.path() / "node1").string(), "gap"}));
  ASSERT_TRUE(caller.wait_for_text("Press any key to continue...")) << caller.dump();
  const auto console = attach();
  caller.type(" ");
  ASSERT_TRUE(console->wait_for_text("C E N T R A L   C O M M A N D")) << console->dump();
}

TEST_F(SysopConsole, AConsoleAttachingLateIsShownTheCallersWholeScreenAtOnce) {
  auto caller = caller_at_central_command();
  caller->type("I");
  ASSERT_TRUE(caller->wait_for_text(control_last_item)) << caller->dump();
  const auto console = attach();
  ASSERT_TRUE(console->wait_for_text(control_last_item)) << console->dump();
  ASSERT_TRUE(console->wait_until([&] {
    for (int row = 0; row < 24; ++row) {
      if (console->row_text(row) != caller->row_text(row)) return false;
    }
    return true;
  })) << console->dump()
      << caller->dump();
  EXPECT_EQ(console->cursor().row, caller->cursor().row);
  EXPECT_EQ(console->cursor().column, caller->cursor().column);
}

// One console at a time: a second is turned away and the first keeps the node, and a second
// start of the same node number, which looks at the socket, leaves it attached as well.
TEST_F(SysopConsole, ASecondConsoleOrASecondStartOfTheNodeLeavesTheFirstAttached) {
  auto caller = caller_at_central_command();
  const auto console = attach();
  door_session second(game_options(dir, {"-S", "1"}));
  EXPECT_EQ(second.wait_exit(), 1) << second.dump();
  EXPECT_NE(second.raw().find("Another console is attached to node 1."), std::string::npos)
      << second.raw();

  door_session again(game_options(dir, {"1", (dir.path() / "node1").string(), "gap"}));
  ASSERT_TRUE(again.wait_for_text("You are already logged in on another node.")) << again.dump();
  again.hang_up();
  EXPECT_EQ(again.wait_exit(), 0);

  caller->type("I");
  ASSERT_TRUE(console->wait_for_text(control_last_item)) << console->dump();
  console->key(key_code::f4);
  EXPECT_TRUE(console->wait_for_text("SysOp annoy enabled...")) << console->dump();
}

// Whatever listens on the node's socket is heard only once it proves to be a node.
TEST_F(SysopConsole, AConsoleRefusesASocketThatIsNoNodeAndSendsItNothing) {
  const int impostor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = socket_path().string();
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::copy(path.begin(), path.end(), address.sun_path);
  ASSERT_EQ(bind(impostor, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(impostor, 1), 0);

  door_session console(game_options(dir, {"-S", "1"}));
  console.type("secret keys");
  EXPECT_EQ(console.wait_exit(), 1) << console.dump();
  EXPECT_NE(console.raw().find("is not a node of this program"), std::string::npos)
      << console.raw();
  const int heard = accept(impostor, nullptr, nullptr);
  ASSERT_GE(heard, 0);
  char got[64];
  EXPECT_EQ(read(heard, got, sizeof got), 0) << "the impostor heard something";
  close(heard);
  close(impostor);
}

TEST_F(SysopConsole, WithoutANodeNumberTheUsageIsShown) {
  door_session console(game_options(dir, {"-S"}));
  EXPECT_EQ(console.wait_exit(), 1) << console.dump();
  EXPECT_NE(console.raw().find("voidlncr -S NODE"), std::string::npos) << console.raw();
}

TEST_F(SysopConsole, TheAttachedConsoleShowsTheCallersScreenAndTakesTheFunctionKeys) {
  auto caller = caller_at_central_command(true);
  const auto console = attach();
  caller.get()->type("I");
  ASSERT_TRUE(console->wait_for_text(control_last_item)) << console->dump();

  console->key(key_code::f4);
  EXPECT_TRUE(console->wait_for_text("SysOp annoy enabled...")) << console->dump();
  console->key(key_code::f6);
  EXPECT_TRUE(console->wait_for_text("SysOp avail disabled...")) << console->dump();
  console->key(key_code::right);
  console->key(key_code::right);
  // The minutes left depend on the seconds gone by; those allowed in all do not.
  EXPECT_TRUE(console->wait_for_text(" [62].")) << console->dump();
  console->key(key_code::left);
  EXPECT_TRUE(console->wait_for_text("User time = 61...")) << console->dump();
  // None of this reached the caller.
  EXPECT_FALSE(caller->console().contains("SysOp annoy")) << caller->dump();
  EXPECT_FALSE(caller->console().contains("User time")) << caller->dump();

  console->key(key_code::f9);
  EXPECT_TRUE(console->wait_for_output("SysOp snoop disabled...")) << console->dump();
  caller->type("V");
  ASSERT_TRUE(caller->wait_for_text("[M]ore, [S]top")) << caller->dump();
  EXPECT_FALSE(console->console().contains("[M]ore")) << console->dump();
  caller->type("S");
  ASSERT_TRUE(caller->wait_for_text("Press any key")) << caller->dump();
  caller->type(" ");
  ASSERT_TRUE(caller->wait_for_text(control_last_item)) << caller->dump();
  console->key(key_code::f9);
  EXPECT_TRUE(console->wait_for_text("SysOp snoop enabled...")) << console->dump();

  console->type(alt_f1);
  EXPECT_TRUE(console->wait_for_text("User aborted...")) << console->dump();
  caller->type(" ");
  EXPECT_TRUE(caller->wait_for_text("Game connect time exhausted.")) << caller->dump();
  EXPECT_EQ(wait_exit_past_pauses(*caller), 0);
  EXPECT_TRUE(console->wait_for_text("Detached from node 1")) << console->dump();
}

TEST_F(SysopConsole, F10BreaksIntoAChatThatBothSidesTypeInto) {
  auto caller = caller_at_central_command();
  const auto console = attach();
  console->key(key_code::f10);
  ASSERT_TRUE(caller->wait_for_text("[ESC] End chat")) << caller->dump();
  ASSERT_TRUE(console->wait_for_text("[ESC] End chat")) << console->dump();
  caller->type("hello sysop");
  ASSERT_TRUE(console->wait_for_text("hello sysop")) << console->dump();
  EXPECT_EQ(console->console().row_text(0), "hello sysop");
  console->type("welcome aboard");
  ASSERT_TRUE(caller->wait_for_text("welcome aboard")) << caller->dump();
  EXPECT_EQ(caller->console().row_text(12), "welcome aboard");
  console->key(key_code::escape);
  // The caller's menu is redrawn over it before the door waits, so only the sysop's screen,
  // which shows every byte, gets the farewell.
  ASSERT_TRUE(console->wait_for_output("Returning to program...")) << console->dump();
  // The chat's Ctrl-L redraws the menu the caller was at.
  ASSERT_TRUE(caller->wait_for_text("C E N T R A L   C O M M A N D")) << caller->dump();
}

// The sysop attaches a console once the page has begun and answers it.
TEST_F(SysopConsole, APageAnsweredWithEscapeOpensTheChat) {
  auto caller = caller_at_central_command();
  page(*caller);
  const auto console = attach();
  console->key(key_code::escape);
  // The chat's screen clears it from the caller's before the door waits.
  ASSERT_TRUE(console->wait_for_output("SysOp in, go ahead...")) << console->dump();
  ASSERT_TRUE(caller->wait_for_text("[ESC] End chat")) << caller->dump();
  console->key(key_code::escape);
  ASSERT_TRUE(console->wait_for_output("Returning to program...")) << console->dump();
  ASSERT_TRUE(caller->wait_for_text(control_last_item)) << caller->dump();
}

// No console is attached: nobody answers, and the page runs its ten rounds.
TEST_F(SysopConsole, APageNobodyAnswersEndsAfterTenRounds) {
  auto caller = caller_at_central_command(true);
  page(*caller);
  // Round by round in a moment: each jump of a second ends the round that is waiting.
  ASSERT_TRUE(caller->advance_clock_until(
      [&] { return caller->console().contains("Sorry, but the Sysop is not responding."); }, 1s,
      12))
      << caller->dump();
  EXPECT_TRUE(caller->console().contains(" Paging Sysop now.........."));
}

// Nobody is left to answer the page for: the ten rounds are not waited out. The caller's time
// stands still, so the page never gets past its first round.
TEST_F(SysopConsole, ACallerWhoHangsUpWhilePagingEndsTheDoorAtOnce) {
  auto caller = caller_at_central_command(true);
  const auto console = attach();
  ASSERT_TRUE(caller->hold_clock()) << caller->dump();
  page(*caller);
  caller->hang_up();
  EXPECT_EQ(caller->wait_exit(), 0);
  EXPECT_FALSE(caller->console().contains(" Paging Sysop now..")) << caller->dump();
}

// The caller's time stands still: the answer can only come without a round of the page.
TEST_F(SysopConsole, APageFailsAtOnceWhenTheSysopIsAway) {
  auto caller = caller_at_central_command(true);
  const auto console = attach();
  console->key(key_code::f6);
  ASSERT_TRUE(console->wait_for_text("SysOp avail disabled...")) << console->dump();
  ASSERT_TRUE(caller->hold_clock()) << caller->dump();
  page(*caller);
  ASSERT_TRUE(caller->wait_for_text("Sorry, but the Sysop is not responding.")) << caller->dump();
  EXPECT_FALSE(caller->console().contains("Paging Sysop now."));
}

TEST_F(SysopConsole, AChatEndsWhenTheSysopsConsoleGoesAway) {
  auto caller = caller_at_central_command();
  {
    const auto console = attach();
    console->key(key_code::f10);
    ASSERT_TRUE(caller->wait_for_text("[ESC] End chat")) << caller->dump();
  }
  caller->type("x");
  // The farewell is drawn over by the menu before the door waits: the caller gets the menu.
  ASSERT_TRUE(caller->wait_for_text("C E N T R A L   C O M M A N D")) << caller->dump();
  EXPECT_FALSE(caller->console().contains("[ESC] End chat"));
}

}  // namespace
}  // namespace e2e
