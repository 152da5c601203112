/*
 * Checks resolve_dos_path against real files in a scratch directory: relative names in DOS
 * spelling must come back with slashes and the spelling found on disk, and a result that does not
 * fit must be refused.
 */
#include "door/files/dos_path.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/scratch_dir.h"

namespace {

std::string resolved(const char* name) {
  char out[128];
  return resolve_dos_path(name, out, sizeof out) ? out : "(too long)";
}

TEST(ResolveDosPath, MapsSlashesAndMatchesEachComponentIgnoringCase) {
  scratch_dir dir;
  std::filesystem::create_directories("messages/Sub");
  write_file("messages/Sub/vlmsgs.idx", "");
  write_file("DOOR.SYS", "");
  const struct {
    const char* name;
    const char* path;
  } cases[] = {
      {"DOOR.SYS", "DOOR.SYS"},
      {"door.sys", "DOOR.SYS"},
      {"MESSAGES\\sub\\VLMsgs.idx", "messages/Sub/vlmsgs.idx"},
      {"MESSAGES\\VLMsgs.0", "messages/VLMsgs.0"},  // missing: the directory found, the name kept
      {"nowhere\\Deeper\\x.dat", "nowhere/Deeper/x.dat"},
      {"./Door.Sys", "./DOOR.SYS"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(resolved(c.name), c.path) << c.name;
}

TEST(ResolveDosPath, RefusesABufferTooSmall) {
  // Four bytes hold three characters and the NUL, so abcd needs five and is refused while abc just
  // fits.
  char out[4];
  EXPECT_FALSE(resolve_dos_path("abcd", out, sizeof out));
  EXPECT_TRUE(resolve_dos_path("abc", out, sizeof out));
}

}  // namespace
