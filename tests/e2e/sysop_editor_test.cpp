// The sysop editor from the command line and from Imperial Control: the password, the error log
// and bulletin files, and every player edit as the files then hold it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/e2e/harness.h"
#include "tests/e2e/pilot.h"

namespace e2e {
namespace {

// Runs the editor in a door_session, types the keys a sysop would and waits for the screen to
// answer, then reads the game's files directly to see what was stored. Every test starts from the
// fixture's world with two registered Captains: Jim Kirk in slot 0 and Rhea Tarn in slot 1.
// VOIDLNCR.CFG is written before a session starts, since it decides whether a password is asked
// and who counts as a sysop. Waiting for a menu or prompt keeps the keys in step with the program.
constexpr const char* editor_exit_item = "[E] Exit Void Lancer Editor";
// The player menu shows this item however the editor was entered, whereas the editor's own exit
// item reads "[R] Return to Imperial Control" when it was opened from there.
constexpr const char* player_menu_item = "[R] Return to the Void Lancer Editor";

class SysopEditor : public ::testing::Test {
 protected:
  // The order of registration fixes the slot numbers that the tests read, so a new Captain belongs
  // after these two. EXPECT is used because ASSERT cannot return from a constructor.
  SysopEditor() {
    write_small_world(dir);
    EXPECT_TRUE(register_and_leave(dir, "Jim Kirk", "Jim Kirk", "Enterprise"));
    EXPECT_TRUE(register_and_leave(dir, "Rhea Tarn", "Rhea Tarn", "Starfarer"));
  }

  std::unique_ptr<door_session> start_editor() {
    return std::make_unique<door_session>(game_options(dir, {"-E"}));
  }

  // From the editor menu into the player menu of the named Captain.
  static void choose_captain(door_session& s, const std::string& captain) {
    s.type("P");
    // A failed ASSERT leaves only this helper; the calling test runs on, already marked as failed.
    ASSERT_TRUE(s.wait_for_text("Which Captain would you like to edit")) << s.dump();
    // An empty answer lists the Captains and leaves the question open for a name.
    s.key(key_code::enter);
    ASSERT_TRUE(s.wait_for_text("Rhea Tarn (Ship: Starfarer, Player: RHEA TARN)")) << s.dump();
    // This check does not wait, so it relies on Jim's line being on screen by the time Rhea's is.
    EXPECT_TRUE(s.console().contains("Jim Kirk (Ship: Enterprise, Player: JIM KIRK)"));
    s.type(captain);
    s.key(key_code::enter);
    ASSERT_TRUE(s.wait_for_text(player_menu_item)) << s.dump();
  }

  // The menu's top line is rebuilt from the files after the change.
  static void change_name(door_session& s, char key, const std::string& prompt,
                          const std::string& answer, const std::string& top_line) {
    s.type(std::string(1, key));
    ASSERT_TRUE(s.wait_for_text(prompt)) << s.dump();
    s.type(answer);
    s.key(key_code::enter);
    // Callers read the files right after this returns, so this wait is also their sign that the
    // change has been made.
    ASSERT_TRUE(s.wait_for_text(top_line)) << s.dump();
  }

  game_dir dir;
};

TEST_F(SysopEditor, ThePasswordIsExactUnechoedUnloggedAndThreeWrongAnswersEndTheEditor) {
  dir.write_file("VOIDLNCR.CFG", "SYSOP_PASSWORD = Secret Word\r\n");
  {
    const auto s = start_editor();
    // Two answers differ from the password only in case and the third lacks its last letter, so a
    // comparison that ignored case or accepted a prefix would let one in.
    for (const char* wrong : {"secret word", "SECRET WORD", "Secret Wor"}) {
      ASSERT_TRUE(s->wait_for_text("Password: ")) << s->dump();
      // Leaving off the first letter finds both "Secret" and "secret". Each round looks at the
      // screen before typing, so the last answer is checked after the loop.
      EXPECT_FALSE(s->console().contains("ecret")) << s->dump();
      s->type(wrong);
      s->key(key_code::enter);
    }
    ASSERT_TRUE(s->wait_for_text("You are not authorized to access the editor.")) << s->dump();
    EXPECT_FALSE(s->console().contains("ecret")) << s->dump();
    s->type(" ");
    EXPECT_EQ(s->wait_exit(), 0);
  }
  EXPECT_EQ(read_bytes(dir, "VOIDLNCR.ERR").find("ecret"), std::string::npos);
  const auto s = start_editor();
  ASSERT_TRUE(s->wait_for_text("Password: ")) << s->dump();
  // Three failures in the earlier session must not count here, and one wrong answer must still
  // leave room for the right one.
  s->type("wrong");
  s->key(key_code::enter);
  s->type("Secret Word");
  s->key(key_code::enter);
  ASSERT_TRUE(s->wait_for_text("V O I D   L A N C E R   E D I T O R")) << s->dump();
  EXPECT_FALSE(s->console().contains("Secret")) << s->dump();
  s->type("E");
  EXPECT_EQ(s->wait_exit(), 0);
}

TEST_F(SysopEditor, TheErrorLogAndTheBulletinAreShownAndDeletedAfterAsking) {
  dir.write_file("VOIDLNCR.ERR", "Logged line one\r\n");
  const auto s = start_editor();
  ASSERT_TRUE(s->wait_for_text(editor_exit_item)) << s->dump();
  s->type("V");
  ASSERT_TRUE(s->wait_for_text("Logged line one")) << s->dump();
  s->type(" ");
  ASSERT_TRUE(s->wait_for_text(editor_exit_item)) << s->dump();
  s->type("X");
  ASSERT_TRUE(s->wait_for_text("Delete information currently in the error log (Y/N)? "))
      << s->dump();
  s->type("Y");
  ASSERT_TRUE(s->wait_for_text(editor_exit_item)) << s->dump();
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "VOIDLNCR.ERR"));

  s->type("B");
  ASSERT_TRUE(s->wait_for_text("Sysop's Opening Bulletin")) << s->dump();
  s->type("Welcome to the frontier");
  // Ctrl+Z ends the bulletin text and brings the menu back.
  s->type("\x1a");
  ASSERT_TRUE(s->wait_for_text(editor_exit_item)) << s->dump();
  EXPECT_NE(read_bytes(dir, "VLSysop.BUL").find("Welcome to the frontier"), std::string::npos);
  s->type("D");
  ASSERT_TRUE(s->wait_for_text("Delete information currently in the bulletin (Y/N)? "))
      << s->dump();
  // Any answer that keeps the file has to be tried first, because the Y below removes it.
  s->type("N");
  ASSERT_TRUE(s->wait_for_text(editor_exit_item)) << s->dump();
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "VLSysop.BUL"));
  s->type("D");
  ASSERT_TRUE(s->wait_for_text("(Y/N)? ")) << s->dump();
  s->type("Y");
  ASSERT_TRUE(s->wait_for_text(editor_exit_item)) << s->dump();
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "VLSysop.BUL"));
  s->type("E");
  EXPECT_EQ(s->wait_exit(), 0);
}

TEST_F(SysopEditor, EachPlayerEditIsInTheFilesAtOnce) {
  const auto s = start_editor();
  ASSERT_TRUE(s->wait_for_text(editor_exit_item)) << s->dump();
  // The name is typed in lower case, so the lookup has to ignore case.
  choose_captain(*s, "rhea tarn");
  EXPECT_TRUE(s->console().contains("Captain Rhea Tarn (Ship: Starfarer, Player: RHEA TARN)"));

  change_name(*s, 'C', "New Captain name [default = Rhea Tarn]: ", "rhea vance",
              "Captain Rhea Vance (Ship: Starfarer");
  // The session is still running, so the edit must be on disk without leaving the editor. Typed
  // "rhea vance" is stored with each word capitalized.
  EXPECT_EQ(index_slot(dir, 1).captain_name, "Rhea Vance");
  change_name(*s, 'S', "New Ship name [default = Starfarer]: ", "nightjar", "(Ship: Nightjar,");
  EXPECT_EQ(index_slot(dir, 1).ship_name, "Nightjar");
  // The BBS name takes 31 characters, the field's room without its terminator.
  change_name(*s, 'B', "New BBS name [default = ", std::string(40, 'x'),
              "Player: XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX)");
  // Of the 40 characters typed, 1 + 30 = 31 are kept. The file holds one capital and then small
  // letters, while the menu shows the whole name in capitals.
  EXPECT_EQ(index_slot(dir, 1).user_name, "X" + std::string(30, 'x'));
  change_name(*s, 'B', "New BBS name [default = ", "rhea tarn",
              "Captain Rhea Vance (Ship: Nightjar, Player: RHEA TARN)");

  s->type("A");
  ASSERT_TRUE(s->wait_for_text("New bank account credits")) << s->dump();
  s->type("123456");
  s->key(key_code::enter);
  // No screen text marks the end of this edit, so the roster file itself is polled. The amount is
  // a whole number that floating point holds exactly, which makes == dependable.
  EXPECT_TRUE(s->console().wait_until([&] { return roster_slot(dir, 1).bank_credits == 123456.0; }))
      << s->dump();

  s->type("U");
  ASSERT_TRUE(s->wait_for_text("The \"in use\" flag is not set for this player.")) << s->dump();
  s->type(" ");
  ASSERT_TRUE(s->wait_for_text(player_menu_item)) << s->dump();
  // The flag is set in the file behind the running editor's back, so the refusal below depends on
  // the editor reading the roster again.
  poke_roster_byte(dir, 1, roster_in_use_offset, 1);
  s->type("D");
  ASSERT_TRUE(s->wait_for_text("You cannot delete a player who is actively playing in the game."))
      << s->dump();
  s->type(" ");
  ASSERT_TRUE(s->wait_for_text(player_menu_item)) << s->dump();
  s->type("U");
  ASSERT_TRUE(s->wait_for_text("Go ahead and reset the \"in use\" flag (Y/N)? ")) << s->dump();
  s->type("Y");
  ASSERT_TRUE(s->wait_for_text("Press any key")) << s->dump();
  // With the flag cleared, the same D key that was refused above now leads to the delete question.
  EXPECT_EQ(roster_slot(dir, 1).in_use, 0);
  s->type(" ");
  ASSERT_TRUE(s->wait_for_text(player_menu_item)) << s->dump();

  s->type("D");
  ASSERT_TRUE(s->wait_for_text("Do you really want to delete this player (Y/N)? ")) << s->dump();
  s->type("Y");
  ASSERT_TRUE(s->wait_for_text("Deleting player...")) << s->dump();
  s->type(" ");
  // Deletion leads back to the editor menu, not the player menu, as no player is left to edit.
  ASSERT_TRUE(s->wait_for_text(editor_exit_item)) << s->dump();
  // The slot is blanked in place and its neighbour stays where it was.
  EXPECT_EQ(index_slot(dir, 1).captain_name, "");
  EXPECT_EQ(index_slot(dir, 1).user_name, "");
  EXPECT_EQ(index_slot(dir, 0).captain_name, "Jim Kirk");
  s->type("E");
  EXPECT_EQ(s->wait_exit(), 0);
}

TEST_F(SysopEditor, AnUnknownCaptainEndsPlayerEditingAtOnce) {
  const auto s = start_editor();
  ASSERT_TRUE(s->wait_for_text(editor_exit_item)) << s->dump();
  s->type("P");
  ASSERT_TRUE(s->wait_for_text("Which Captain would you like to edit")) << s->dump();
  s->type("nobody here");
  s->key(key_code::enter);
  // Unlike an empty answer, an unmatched name leads back to the menu with no list and no key
  // press.
  ASSERT_TRUE(s->wait_for_text(editor_exit_item)) << s->dump();
  s->type("E");
  EXPECT_EQ(s->wait_exit(), 0);
}

TEST_F(SysopEditor, ASysopOnlineReachesTheEditorFromImperialControlButCannotDeleteHimself) {
  // The odd capitals must still match the player who logs in as "Rhea Tarn".
  dir.write_file("VOIDLNCR.CFG", "SYSOP2_NAME = rhea TARN\r\n");
  const auto s = start_login(dir, "Rhea Tarn");
  ASSERT_TRUE(reach_central_command(*s, false)) << s->dump();
  s->type("I");
  ASSERT_TRUE(s->wait_for_text("[E] Void Lancer Editor")) << s->dump();
  s->type("E");
  ASSERT_TRUE(s->wait_for_text("[R] Return to Imperial Control")) << s->dump();
  choose_captain(*s, "rhea tarn");
  s->type("D");
  ASSERT_TRUE(s->wait_for_text("You cannot delete yourself while actively in the game."))
      << s->dump();
  s->type(" ");
  ASSERT_TRUE(s->wait_for_text(player_menu_item)) << s->dump();
  // Each R climbs one level: from the player menu to the editor, then to Imperial Control, whose
  // own exit item names Central Command.
  s->type("R");
  ASSERT_TRUE(s->wait_for_text("[R] Return to Imperial Control")) << s->dump();
  s->type("R");
  ASSERT_TRUE(s->wait_for_text("[R] Return to Central Command")) << s->dump();
  EXPECT_EQ(index_slot(dir, 1).captain_name, "Rhea Tarn");
}

TEST_F(SysopEditor, OtherPlayersSeeNoEditorItem) {
  // A sysop is configured, but it is not the player who logs in, so the missing item comes from
  // who is asking.
  dir.write_file("VOIDLNCR.CFG", "SYSOP1_NAME = Rhea Tarn\r\n");
  const auto s = start_login(dir, "Jim Kirk");
  ASSERT_TRUE(reach_central_command(*s, false)) << s->dump();
  s->type("I");
  ASSERT_TRUE(s->wait_for_text("[R] Return to Central Command")) << s->dump();
  EXPECT_FALSE(s->console().contains("Void Lancer Editor"));
  // Hiding the item is not enough: its key must do nothing either.
  s->type("E");
  ASSERT_TRUE(s->wait_for_text("[R] Return to Central Command")) << s->dump();
  EXPECT_FALSE(s->console().contains("V O I D   L A N C E R   E D I T O R"));
}

}  // namespace
}  // namespace e2e
