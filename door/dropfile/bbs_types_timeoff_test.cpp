/*
 * Runs the TIMEOFF interface on real files. Tests that depend on file names make a temporary
 * directory the current one, because the timeoff and points files are named without a directory.
 * They cover the parsing, the failures, the way in through read_drop_files, the points file and
 * the start of the monitor program. The time of day is passed in as a fixed value, so end times
 * can be compared exactly.
 */
#include "door/dropfile/bbs_types_timeoff.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include "door/dropfile/drop_files.h"
#include "door/testing/drop_files_testing.h"

namespace {

constexpr std::int32_t now = 50000;

std::string names_dor(int records) {
  std::string bytes;
  for (int r = 1; r <= records; ++r) {
    std::string record = "CALLER NUMBER " + std::to_string(r);
    // Fills the record up to 64 bytes, so that record r begins at (r - 1) * 64.
    record.resize(64, '\0');
    bytes += record;
  }
  return bytes;
}

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Timeoff, ReadsTheTimeoffFileAndTheNameFromNamesDor) {
  temp_dir dir;
  // The door asks for timeoff2.dor, so the upper-case name also checks that case does not matter.
  // The text after the directory must be dropped.
  dir.write("TIMEOFF2.DOR", "60000\r\n3\r\nx\r\nx\r\n2\r\nx\r\n" + dir.dir() + "  junk\r\n");
  dir.write("NAMES.DOR", names_dor(3));
  in_directory here(dir.dir());
  bbs_info info;
  ASSERT_EQ(read_timeoff_files(2, now, info), 0);
  EXPECT_EQ(info.login_name, padded("CALLER NUMBER 3"));
  EXPECT_EQ(info.end_time, 60000);
  EXPECT_EQ(info.start_time, now);
  EXPECT_EQ(info.line_feed_nulls, 2);
  EXPECT_TRUE(info.timeoff_mode);
}

TEST(Timeoff, AnEndBeforeNowIsTomorrow) {
  bbs_info info;
  std::int64_t record = 0;
  std::string dir;
  parse_timeoff_file("3600\n7\n", now, info, record, dir);
  EXPECT_EQ(info.end_time, 3600 + 86400);
  EXPECT_EQ(record, 7);
  EXPECT_EQ(dir, "") << "line 7 is missing";
  parse_timeoff_file("60000\n1\n\n\n\n\nC:\\BBS\\DATA\tx\n", now, info, record, dir);
  EXPECT_EQ(dir, "C:/BBS/DATA/");
}

TEST(Timeoff, MissingFilesAndShortRecords) {
  temp_dir dir;
  in_directory here(dir.dir());
  bbs_info info;
  EXPECT_EQ(read_timeoff_files(1, now, info), timeoff_not_found);
  // From here the files are changed step by step, so that each call fails for a different reason.
  dir.write("timeoff1.dor", "60000\n4\n\n\n\n\n" + dir.dir() + "\n");
  EXPECT_EQ(read_timeoff_files(1, now, info), names_not_found) << "no NAMES.DOR";
  dir.write("names.dor", names_dor(3));
  EXPECT_EQ(read_timeoff_files(1, now, info), names_not_found) << "record 4 of 3";
  // Record 4 covers bytes 192 to 255; 63 bytes after the third record leave it one short.
  dir.write("names.dor", names_dor(3) + std::string(63, 'x'));
  EXPECT_EQ(read_timeoff_files(1, now, info), names_not_found) << "record 4 cut short";
  dir.write("timeoff1.dor", "60000\n");
  EXPECT_EQ(read_timeoff_files(1, now, info), names_not_found) << "no record number";
}

TEST(Timeoff, AnEmptyPathUsesTheTimeoffInterface) {
  temp_dir dir;
  dir.write("NODES.BBS", "COM1\r\n");
  dir.write("PORTS.BBS", "COM1 3F8 IRQ4 INTR NONE NO\r\n");
  dir.write("TIMEOFF1.DOR", "60000\n1\n\n\n\n\n\n");
  dir.write("NAMES.DOR", names_dor(1));
  in_directory here(dir.dir());
  bbs_info info;
  // GAP is a known type, but the empty path decides: there is no DOOR.SYS here, and the call still
  // succeeds.
  ASSERT_EQ(read_drop_files(1, "", "GAP", now, info), 0);
  EXPECT_EQ(info.login_name, padded("CALLER NUMBER 1"));
  // The port comes from the COM1 entry in NODES.BBS; the timeoff file says nothing about it.
  EXPECT_EQ(info.port, 1);
}

TEST(Timeoff, ExitWritesThePointsFile) {
  temp_dir dir;
  in_directory here(dir.dir());
  // 45296 is 12:34:56 in seconds since midnight: 43200 + 2040 + 56.
  ASSERT_EQ(write_points_file(3, 45296), 0);
  EXPECT_EQ(file_text(dir.dir() + "points3.dor"), "45296\n0\n");
}

TEST(Timeoff, TheMonitorProgramReplacesTheProcessWithTheNode) {
  temp_dir dir;
  const std::string monitor = dir.dir() + "monitor";
  // The script records its argument count and first argument next to itself, so "1:4" shows that
  // the node was passed and nothing else.
  dir.write("monitor", "#!/bin/sh\necho \"$#:$1\" > \"$(dirname \"$0\")/ran\"\n");
  ASSERT_EQ(::chmod(monitor.c_str(), 0755), 0);
  set_monitor_program(monitor.c_str());
  // A successful start replaces the whole process, so it has to happen in a child for the test
  // program to go on.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    start_monitor_program(4);
    // Reached only if the start failed. _Exit skips the exit handlers inherited from the test
    // program, and the 9 makes the status check below fail.
    std::_Exit(9);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(file_text(dir.dir() + "ran"), "1:4\n");

  // A program that is missing lets execv return, so this case needs no child.
  set_monitor_program((dir.dir() + "missing").c_str());
  EXPECT_EQ(start_monitor_program(4), -1);
  // The setting belongs to the whole process, so the default is put back for later tests.
  set_monitor_program("monitor1");
}

}  // namespace
