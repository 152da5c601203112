/*
 * Checks that a byte has one holder at a time and that release, a new take or the object's end
 * frees it.
 */
#include "door/files/lock_file.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_dir.h"

namespace {

TEST(held_lock_byte, OneHolderPerByteUntilReleased) {
  scratch_dir dir;
  held_lock_byte first;
  held_lock_byte second;
  ASSERT_EQ(first.take("Slots.LCK", 3, 0), lock_result::taken);
  // Each take opens the file anew and the lock belongs to that open, so two holders conflict even
  // within one process.
  EXPECT_EQ(second.take("Slots.LCK", 3, 0), lock_result::busy);
  EXPECT_EQ(second.take("Slots.LCK", 4, 0), lock_result::taken) << "other bytes stay free";
  first.release();
  EXPECT_EQ(second.take("Slots.LCK", 3, 0), lock_result::taken);
  EXPECT_EQ(first.take("Slots.LCK", 4, 0), lock_result::taken)
      << "taking a new byte let go of the old one";
}

TEST(held_lock_byte, TheHoldEndsWithTheObject) {
  scratch_dir dir;
  {
    held_lock_byte gone;
    ASSERT_EQ(gone.take("Slots.LCK", 0, 0), lock_result::taken);
  }
  held_lock_byte next;
  EXPECT_EQ(next.take("Slots.LCK", 0, 0), lock_result::taken);
}

TEST(held_lock_byte, AFileThatCannotBeOpenedFails) {
  scratch_dir dir;
  held_lock_byte lock;
  // Opening can make the file but not the directory above it.
  EXPECT_EQ(lock.take("missing/Slots.LCK", 0, 0), lock_result::failed);
}

}  // namespace
