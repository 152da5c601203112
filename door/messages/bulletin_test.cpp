/*
 * Drives edit_bulletin with typed keys and compares the stored file byte for byte, stamp included.
 * The cases cover a missing file, an existing one, one that is too short and a disk without space.
 * Where the edit is abandoned or the save fails, the old file must remain unchanged.
 */
#include "door/messages/bulletin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "door/testing/screen_model.h"
#include "door/testing/session_fixture.h"
#include "tests/support/full_disk.h"
#include "tests/support/scratch_dir.h"

namespace {

class bulletin_test : public session_fixture {
 protected:
  std::string stamp_of_now() {
    const auto now = static_cast<std::uint32_t>(time.clock.wall_time());
    std::string bytes;
    // Lowest byte first, as the stamp is stored: 0x01020304 gives 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((now >> shift) & 0xff);
    return bytes;
  }
  int edit(const std::string& keys) {
    line.type(keys);
    const int result = edit_bulletin("VLSysop.BUL", 800, "Sysop's Opening Bulletin", 3, 14, 7);
    EXPECT_TRUE(line.typed_all());
    return result;
  }
  scratch_dir dir;
};

TEST_F(bulletin_test, TheEditorCreatesAMissingBulletin) {
  EXPECT_EQ(edit("Welcome\rto the game\x1a"), 0);
  // Lines are padded with zeros to 80 bytes: 7 + 73 for the first, then 11 + 709 for the other
  // nine, 800 in all.
  const std::string expected =
      stamp_of_now() + "Welcome" + std::string(73, '\0') + "to the game" + std::string(709, '\0');
  EXPECT_EQ(read_file("VLSysop.BUL"), expected);
  screen_model screen;
  screen.feed(line.sent());
  EXPECT_EQ(screen.row_text(10), std::string(25, ' ') + "The bulletin is being saved.");
}

TEST_F(bulletin_test, AnExistingBulletinIsEditedInPlaceAndCtrlALeavesItAlone) {
  const std::string old = "ABCD" + std::string("Old") + std::string(797, '\0');
  write_file("VLSysop.BUL", old);
  EXPECT_EQ(edit("N\x01"), 0);
  EXPECT_EQ(read_file("VLSysop.BUL"), old);
  screen_model screen;
  screen.feed(line.sent());
  // The typed N did replace the O on screen, so the unchanged file shows that Ctrl-A dropped a
  // real edit.
  EXPECT_EQ(screen.row_text(2), "Nld");

  EXPECT_EQ(edit("\x0e!\x1a"), 0);
  EXPECT_EQ(read_file("VLSysop.BUL"), stamp_of_now() + "Old!" + std::string(796, '\0'));
}

TEST_F(bulletin_test, AShortBulletinStartsEmpty) {
  // Only 13 bytes where 804 are needed: the read fails after "too short" has reached the buffer,
  // and none of it may show up in the saved text.
  write_file("VLSysop.BUL", "ABCDtoo short");
  EXPECT_EQ(edit("\x1a"), 0);
  EXPECT_EQ(read_file("VLSysop.BUL"), stamp_of_now() + std::string(800, '\0'));
}

class bulletin_full_disk_test : public session_fixture {
 protected:
  full_disk disk{64 * 1024};
};

TEST_F(bulletin_full_disk_test, ASaveThatRunsOutOfDiskKeepsTheOldBulletin) {
  if (!disk.mounted()) GTEST_SKIP() << "mounting a small tmpfs is not permitted here";
  const std::string old = "ABCD" + std::string("Old") + std::string(797, '\0');
  write_file("VLSysop.BUL", old);
  // Filled only after the old bulletin is stored, so that the save under test is what runs out of
  // space.
  disk.fill();
  line.type("New\x1a");
  EXPECT_EXIT(edit_bulletin("VLSysop.BUL", 800, "Sysop's Opening Bulletin", 3, 14, 7),
              ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(read_file("VLSysop.BUL"), old);
  // Nothing that the failed save may have created is left beside the old file.
  EXPECT_EQ(full_disk::names(), std::vector<std::string>{"VLSysop.BUL"});
}

}  // namespace
