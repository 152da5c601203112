// Imperial Control as a caller sees it: settings kept at once, the sysop page, the manual and
// the documentation download over a caller's line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/e2e/file_bytes.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/pilot.h"

namespace e2e {
namespace {

constexpr const char* control_last_item = "[R] Return to Central Command";
constexpr const char* download_item = "Download full documentation";

class ImperialControl : public ::testing::Test {
 protected:
  ImperialControl() { write_small_world(dir); }

  // A new pilot's first call, up to the Imperial Control menu, on a clock the test moves on.
  std::unique_ptr<door_session> new_pilot_at_imperial_control() {
    auto s = start_login(dir, "Jim Kirk", true);
    EXPECT_TRUE(register_pilot(*s, "Jim Kirk", "Enterprise") && reach_central_command(*s))
        << s->dump();
    s->type("I");
    EXPECT_TRUE(s->wait_for_text(control_last_item)) << s->dump();
    return s;
  }

  game_dir dir;
};

TEST_F(ImperialControl, GraphicsAndExpertModeAreStoredAtOnceAndKeptForTheNextCall) {
  {
    const auto s = new_pilot_at_imperial_control();
    EXPECT_TRUE(s->console().contains("I M P E R I A L   C O N T R O L"));
    s->type("C");
    ASSERT_TRUE(s->wait_for_text("Desired graphics: ")) << s->dump();
    s->type("3");
    ASSERT_TRUE(s->wait_for_text(control_last_item)) << s->dump();
    // The frame around the title is drawn with box characters now.
    EXPECT_TRUE(s->console().contains("\u250c")) << s->dump();
    EXPECT_EQ(roster_slot(dir, 0).graphics_mode, 2);

    s->type("T");
    ASSERT_TRUE(s->wait_for_text("Your choice (default = C): ")) << s->dump();
    EXPECT_EQ(roster_slot(dir, 0).menu_style, 1);
    s->type("R");
    ASSERT_TRUE(s->wait_for_text("Your choice (default = S): ")) << s->dump();
    s->type("E");
    ASSERT_TRUE(s->wait_for_text("Do you wish to exit now (Y/N)? ")) << s->dump();
    s->type("Y");
    EXPECT_EQ(s->wait_exit(), 0);
  }
  const auto again = start_login(dir, "Jim Kirk");
  ASSERT_TRUE(again->wait_for_text("Press any key to continue...")) << again->dump();
  again->type(" ");
  ASSERT_TRUE(again->wait_for_text("Your choice (default = S): ")) << again->dump();
  EXPECT_TRUE(again->console().contains("C E N T R A L   C O M M A N D"));
}

TEST_F(ImperialControl, PageFindsNoSysopAndTheManualIsPagedFromItsDosName) {
  dir.write_file("VOIDLNCR.CFG", "DOWNLOAD_PACKAGE = ON\r\n");
  const auto s = new_pilot_at_imperial_control();
  // No caller's line in a local game, so nothing to download over.
  EXPECT_FALSE(s->console().contains(download_item)) << s->dump();

  s->type("P");
  ASSERT_TRUE(s->wait_for_text("Are you sure you want to page the sysop (Y/N)? ")) << s->dump();
  s->type("Y");
  ASSERT_TRUE(s->wait_for_text("Sorry, but the Sysop is not responding.")) << s->dump();
  EXPECT_TRUE(s->console().contains("Player name: JIM KIRK"));
  EXPECT_TRUE(s->console().contains("Game name  : Jim Kirk"));
  EXPECT_TRUE(s->console().contains("Ship name  : Enterprise"));
  EXPECT_TRUE(s->console().contains(" Paging Sysop now"));
  // Back to the menu once the message has stood its five seconds.
  ASSERT_TRUE(s->advance_clock_until([&] { return s->console().contains(control_last_item); },
                                     std::chrono::seconds(5), 2))
      << s->dump();

  s->type("V");
  ASSERT_TRUE(s->wait_for_text("[M]ore, [S]top, or [C]ontinuous (RETURN = More)? ")) << s->dump();
  EXPECT_TRUE(s->console().contains("VOID LANCER - THE PILOT'S MANUAL"));
  s->type("S");
  ASSERT_TRUE(s->wait_for_text("Press any key to continue...")) << s->dump();
  s->type(" ");
  ASSERT_TRUE(s->wait_for_text(control_last_item)) << s->dump();

  std::filesystem::remove_all(dir / "HELP");
  s->type("V");
  ASSERT_TRUE(s->wait_for_text("The documentation file cannot be found.")) << s->dump();
  s->type(" ");
  ASSERT_TRUE(s->wait_for_text(control_last_item)) << s->dump();
  s->type("R");
  ASSERT_TRUE(s->wait_for_text("[E] Exit Void Lancer")) << s->dump();
  EXPECT_TRUE(exit_game(*s));
}

// A caller on a socket handed over by the BBS (DOOR32.SYS), up to the download's question.
spawn_options socket_caller(const game_dir& dir) {
  dir.write_file("VOIDLNCR.CFG", "DOWNLOAD_PACKAGE = ON\r\n");
  dir.write_file(
      "DOOR32.SYS",
      "2\r\n60\r\n38400\r\nTest BBS\r\n1\r\nJim Kirk\r\nJim Kirk\r\n100\r\n60\r\n1\r\n1\r\n");
  spawn_options options = game_options(dir, {"1", dir.path().string(), "DOOR32"});
  options.line_fd = 60;
  return options;
}

bool reach_download_question(terminal& caller) {
  if (!register_pilot(caller, "Jim Kirk", "Enterprise") || !reach_central_command(caller)) {
    return false;
  }
  caller.type("I");
  if (!caller.wait_for_text(control_last_item) ||
      !caller.contains("[D] Download full documentation")) {
    return false;
  }
  caller.type("D");
  return caller.wait_for_text("Do you still want to download the file (y/N)? ");
}

// The archive of the documentation the game ships arrives whole through the real sz and rz.
TEST_F(ImperialControl, TheShippedDocumentationArrivesOverZmodem) {
  const std::filesystem::path archive = std::getenv("VL_DOCS_ARCHIVE");
  std::filesystem::copy_file(archive, dir / "HELP" / "VLDocs.ZIP",
                             std::filesystem::copy_options::overwrite_existing);
  door_session s(socket_caller(dir));
  terminal& caller = s.line();
  ASSERT_TRUE(reach_download_question(caller)) << caller.dump();
  caller.type("Y");
  ASSERT_TRUE(caller.wait_for_output("Initiating transfer...")) << caller.dump();
  const std::filesystem::path received = dir / "caller";
  std::filesystem::create_directories(received);
  ASSERT_EQ(caller.lend_to({"rz"}, received, 30s), 0);
  EXPECT_EQ(read_all(received / "VLDocs.ZIP"), read_all(archive));
  ASSERT_TRUE(caller.wait_for_text(control_last_item)) << caller.dump();
  EXPECT_FALSE(std::filesystem::exists(dir / "VOIDLNCR.ERR") &&
               read_bytes(dir, "VOIDLNCR.ERR").find("Failed") != std::string::npos);
}

// The download runs ZModem over the caller's line, here aborted by the caller.
TEST_F(ImperialControl, DownloadRunsZmodemOverTheCallersLine) {
  dir.write_file("HELP/VLDocs.ZIP", std::string(4096, 'z'));
  door_session s(socket_caller(dir));
  terminal& caller = s.line();
  ASSERT_TRUE(reach_download_question(caller)) << caller.dump();
  EXPECT_TRUE(caller.contains("The file will be transfered using ZModem."));
  caller.type("Y");
  // sz announces itself and asks the receiver to start; cancelling aborts the transfer.
  ASSERT_TRUE(
      caller.wait_for_output("rz\r**\x18"
                             "B00"))
      << caller.dump();
  caller.type(std::string(10, '\x18'));
  ASSERT_TRUE(caller.wait_until([&] {
    return read_bytes(dir, "VOIDLNCR.ERR").find("Failed to transfer the status file.") !=
           std::string::npos;
  })) << caller.dump();
  caller.type("R");
  ASSERT_TRUE(caller.wait_for_text("[E] Exit Void Lancer")) << caller.dump();
  EXPECT_TRUE(exit_game(s, caller));
}

}  // namespace
}  // namespace e2e
