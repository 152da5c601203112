/*
 * Checks opening, locking, replacing and block transfer on real files, with child processes
 * standing in for other nodes. The usual test makes a scratch directory, writes a file there under
 * a relative name, lets a child open or lock it, waits for the child to report its setup, and then
 * compares the status that its own open or transfer gives. Tests that run a lock wait to its
 * deadline set a short one first. Children pass open statuses back negated, because an exit code
 * cannot be negative.
 */
#include "door/files/shared_file.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "door/door_state.h"
#include "door/files/file_lock.h"
#include "door/files/shared_file_access.h"
#include "door/line/line_signals.h"
#include "door/testing/short_lock_deadline.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr open_mode reading = open_mode::read;
constexpr open_mode update = open_mode::update;
constexpr open_mode replace = open_mode::replace;

SharedFile named(const char* path) {
  SharedFile file;
  set_shared_file_path(file, path);
  return file;
}

// Closes again before returning, so the status tells whether the open was possible at that moment
// and no lock of this process reaches into the next check. Closing after a refused open is
// harmless and gives 0.
int open_named(const char* path, open_mode mode, bool create = false) {
  SharedFile file = named(path);
  const int status = open_shared_file(file, mode, true, create);
  close_shared_file(file);
  return status;
}

// Opens path in mode inside a child process and keeps it open until released.
child_holding hold_open(const char* path, open_mode mode) {
  return child_holding([path, mode] {
    SharedFile file = named(path);
    return -open_shared_file(file, mode, true, false);
  });
}

// The file is marked as a writer of records before it is opened, and create is off, so it must
// exist already.
int open_records(SharedFile& file, const char* path) {
  set_shared_file_path(file, path);
  set_record_writer(file);
  return open_shared_file(file, update, true, false);
}

// A 30-byte file that another node holds open as a writer of records, with bytes 0 to 9
// locked.
class RecordsHeldElsewhere : public ::testing::Test {
 protected:
  static child_holding hold_records() {
    write_file("shared.dat", std::string(30, 'x'));
    return child_holding([] {
      SharedFile file;
      if (open_records(file, "shared.dat") != 0) return 1;
      return hold_shared_range(file, 0, 10) == transfer_ok ? 0 : 2;
    });
  }

  // The order of these members matters: dir_ must exist before hold_records writes shared.dat by
  // its relative name, and as members go in reverse order, the holder is gone before its directory
  // and the deadline.
  short_lock_deadline deadline_;
  scratch_dir dir_;
  child_holding holder_ = hold_records();
};

TEST(FileErrorText, GivesTheTextOfEachStatus) {
  const struct {
    int status;
    const char* text;
  } cases[] = {{0, ""},
               {-1, "File already exists"},
               {-2, "All file handles in use"},
               {-3, "File not found"},
               {-4, "Stream access denied"},
               {-5, "File is locked"},
               {-6, "Unknown file error"},
               {3, "Unknown file error"}};
  // The last row shows that a positive number, which is no status of an open, gets the same text
  // as -6.
  for (const auto& c : cases) EXPECT_STREQ(file_error_text(c.status), c.text) << c.status;
}

TEST(OpenSharedFile, MissingFileIsNotFoundUnlessCreateIsSet) {
  scratch_dir dir;
  const struct {
    open_mode mode;
    bool create;
    int status;
  } cases[] = {{reading, false, -3}, {update, false, -3}, {replace, false, -3},
               {reading, true, 0},   {update, true, 0},   {replace, true, 0}};
  for (const auto& c : cases) {
    SharedFile file = named("new.dat");
    const int number = static_cast<int>(c.mode);
    EXPECT_EQ(open_shared_file(file, c.mode, true, c.create), c.status) << number;
    EXPECT_EQ(shared_file_is_open(file), c.status == 0);
    EXPECT_EQ(close_shared_file(file), 0);
    EXPECT_FALSE(shared_file_is_open(file));
    EXPECT_EQ(fs::exists("new.dat"), c.create) << number;
    if (fs::exists("new.dat")) {
      EXPECT_EQ(fs::file_size("new.dat"), 0U);
    }
    // Each row must start without the file; one left by a create row would let a later open
    // succeed for the wrong reason.
    fs::remove("new.dat");
  }
}

// A row names what the child holds, what this process then opens and the status expected. A reader
// neither waits for a writer nor holds one up, so -5 appears just where both sides write, whether
// by update or by replace.
TEST(OpenSharedFile, WritersExcludeEachOtherButNeverReaders) {
  const short_lock_deadline deadline;
  scratch_dir dir;
  const struct {
    open_mode held;
    open_mode opened;
    int status;
  } cases[] = {{update, reading, 0},  {update, update, -5},  {update, replace, -5},
               {replace, reading, 0}, {replace, update, -5}, {replace, replace, -5},
               {reading, reading, 0}, {reading, update, 0},  {reading, replace, 0}};
  for (const auto& c : cases) {
    write_file("shared.dat", "data");
    // Declared inside the loop, so the holder of one row is let go before the next row writes the
    // file afresh.
    child_holding holder = hold_open("shared.dat", c.held);
    ASSERT_EQ(holder.setup_result(), 0);
    EXPECT_EQ(open_named("shared.dat", c.opened), c.status)
        << static_cast<int>(c.held) << " " << static_cast<int>(c.opened);
  }
}

TEST(OpenSharedFile, WaitsOutAWriterThatHoldsTheFileBriefly) {
  scratch_dir dir;
  write_file("shared.dat", "data");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    SharedFile file = named("shared.dat");
    const char status = static_cast<char>(open_shared_file(file, update, true, false));
    [[maybe_unused]] const auto sent = write(ready[1], &status, 1);
    // The parent starts its open while this sleep runs, so it meets the lock and has to wait about
    // 20 ms. No short deadline is set here, as that wait has to succeed.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Ending the process closes the file and with it lets go of the lock. _exit runs no
    // destructors, so the child's copy of the scratch directory object does nothing.
    _exit(0);
  }
  // Starts at 1 so that a read that brings nothing cannot pass for the child's 0.
  char status = 1;
  ASSERT_EQ(read(ready[0], &status, 1), 1);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(open_named("shared.dat", update), 0);
  waitpid(pid, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
}

// The holder keeps the file for good and the deadline is far off: only the hang-up can end
// the wait, and it must end it within the grace, well before the alarm.
TEST(OpenSharedFile, AHangUpEndsALockWaitWithinTheGrace) {
  scratch_dir dir;
  write_file("shared.dat", "data");
  child_holding holder = hold_open("shared.dat", update);
  ASSERT_EQ(holder.setup_result(), 0);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t waiter = fork();
  if (waiter == 0) {
    // If the hang-up fails to end the wait, the alarm kills the child after 60 seconds, well
    // before the lock deadline of 600 seconds, and WIFEXITED is then false.
    alarm(60);
    install_hangup_handlers();
    door_state_of_process().lock_deadline_ms = 600'000;
    // Sent after the handlers are in place, since a SIGHUP before that would kill the child
    // outright. It is also sent before the open, so the signal may come just ahead of the lock
    // wait or during it, and both must end with file_locked.
    [[maybe_unused]] const auto sent = write(ready[1], "r", 1);
    _exit(-open_named("shared.dat", update));
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  kill(waiter, SIGHUP);
  int status = 0;
  waitpid(waiter, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == -file_locked) << status;
  close(ready[0]);
  close(ready[1]);
}

// A replacing writer fills a new file beside the old one, and closing it puts the new one under
// the name. The reader's handle stays on the old file, so it still gets its 5000 bytes after the
// name leads to the three bytes "new".
TEST(OpenSharedFile, ReplacingLeavesOpenReadersTheWholeOldFile) {
  scratch_dir dir;
  const std::string old_bytes(5000, 'a');
  write_file("table.dat", old_bytes);
  SharedFile reader = named("table.dat");
  ASSERT_EQ(open_shared_file(reader, reading, true, false), 0);

  SharedFile writer = named("table.dat");
  ASSERT_EQ(open_shared_file(writer, replace, true, true), 0);
  EXPECT_EQ(read_file("table.dat"), old_bytes);  // not emptied while being written
  ASSERT_EQ(write_shared_block(writer, 0, "new", 3), transfer_ok);
  EXPECT_EQ(close_shared_file(writer), 0);

  std::string seen(old_bytes.size(), '\0');
  EXPECT_EQ(read_shared_block(reader, 0, seen.data(), seen.size()), transfer_ok);
  EXPECT_EQ(seen, old_bytes);
  close_shared_file(reader);
  EXPECT_EQ(read_file("table.dat"), "new");
  EXPECT_EQ(entries_here(), 1) << "no new file left behind";
}

// A child that opens name to replace it, writes half of it, tells the parent through ready
// and then either dies there (leaving its new file) or waits for the parent to close the
// other end of release; in its own PID namespace when asked, where it is process 1 like every
// other such writer.
pid_t start_writer(const char* name, bool own_namespace, int ready, const int* release) {
  // The raw clone call without a stack of its own behaves like fork but takes the namespace flag.
  // SIGCHLD as the exit signal lets the parent use a plain waitpid, and the parent gets the
  // process id as its own namespace counts it.
  const pid_t pid = own_namespace
                        ? static_cast<pid_t>(syscall(SYS_clone, CLONE_NEWPID | SIGCHLD, 0, 0, 0, 0))
                        : fork();
  if (pid != 0) return pid;
  SharedFile file = named(name);
  const bool opened = open_shared_file(file, replace, true, true) == 0 &&
                      write_shared_block(file, 0, "half", 4) == transfer_ok;
  [[maybe_unused]] const auto sent = write(ready, opened ? "y" : "n", 1);
  if (release != nullptr) {
    // The child must close its own copy of the write end; while that is open, the read below would
    // never see the end of the pipe when the parent closes its copy.
    close(release[1]);
    char byte = 0;
    [[maybe_unused]] const auto got = read(release[0], &byte, 1);
  }
  // Leaves without close_shared_file, so the half-written file is never put under its final name.
  _exit(0);
}

// Counts the entries whose names begin with name and ".~", the mark of a new file still being
// filled; rfind from position 0 tests the prefix alone. The finished file "live.DAT" itself is not
// counted.
int left_beside(const std::string& name) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(".")) {
    count += entry.path().filename().string().rfind(name + ".~", 0) == 0 ? 1 : 0;
  }
  return count;
}

// A writer killed while it filled its new file left it behind: that is cleared away, and the
// new file of a writer still at work is not, whichever PID namespace either writer is in.
TEST(OpenSharedFile, NewFilesThatDeadWritersLeftAreClearedAway) {
  for (const bool own_namespace : {false, true}) {
    // The pass without namespaces has run by now; the skip leaves out just the second one, for
    // which clone would be refused.
    if (own_namespace && geteuid() != 0) {
      GTEST_SKIP() << "writers in PID namespaces of their own need root";
    }
    scratch_dir dir;
    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    char answer = 0;
    const pid_t dead = start_writer("dead.DAT", own_namespace, ready[1], nullptr);
    ASSERT_GT(dead, 0);
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    // Reaping the child first makes certain that its files are closed and its locks gone before
    // the clean-up looks for them.
    waitpid(dead, nullptr, 0);
    ASSERT_EQ(answer, 'y');
    const pid_t live = start_writer("live.DAT", own_namespace, ready[1], release);
    ASSERT_GT(live, 0);
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    // Another form of left-over name, with a process id and a number. The id is that of the child
    // just reaped, so no running writer stands behind it.
    const std::string earlier_version = "table.DAT.~" + std::to_string(dead) + ".4";
    // These come near the pattern without fitting it: "notes.~txt" has no number after the mark,
    // and "table.DAT.~12x" ends its number with a letter.
    const std::string kept[] = {"table.DAT", "notes.~txt", "table.DAT.~12x"};
    write_file(earlier_version, "half");
    for (const std::string& name : kept) write_file(name, "whole");

    remove_abandoned_replacements(".");
    EXPECT_EQ(left_beside("dead.DAT"), 0) << own_namespace;
    EXPECT_EQ(left_beside("live.DAT"), 1) << own_namespace;
    EXPECT_FALSE(fs::exists(earlier_version));
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(name)) << name;
    // With the last write end closed, the live writer's read returns and it exits. This has to
    // come before the waitpid, which would otherwise wait for ever.
    close(release[1]);
    waitpid(live, nullptr, 0);
    for (const int fd : {ready[0], ready[1], release[0]}) close(fd);
  }
}

TEST(OpenSharedFile, FindsDosNamesWithoutRegardToCase) {
  scratch_dir dir;
  fs::create_directory("help");
  write_file("help/quickref.hlp", "quick");
  SharedFile file = named("Help\\QuickRef.hlp");
  ASSERT_EQ(open_shared_file(file, reading, false, false), 0);
  char text[6] = {};
  EXPECT_EQ(read_shared_block(file, 0, text, 5), transfer_ok);
  EXPECT_STREQ(text, "quick");
  close_shared_file(file);

  // The existing folder "help" is found for "HELP", while the new file keeps the spelling it was
  // asked for.
  EXPECT_EQ(open_named("HELP\\New.txt", update, true), 0);
  EXPECT_TRUE(fs::exists("help/New.txt"));
}

TEST(OpenSharedFile, OtherRefusalsEndWithAStatus) {
  scratch_dir dir;
  fs::create_directory("folder");
  EXPECT_EQ(open_named("folder", update), -6);
  // A path of 200 characters does not fit. The setter says so, and an open that follows anyway
  // ends as for a missing file.
  SharedFile too_long;
  EXPECT_FALSE(set_shared_file_path(too_long, std::string(200, 'x').c_str()));
  EXPECT_EQ(open_shared_file(too_long, reading, true, false), -3);
}

TEST(OpenSharedFile, ReportsWhenNoHandleIsFree) {
  scratch_dir dir;
  write_file("shared.dat", "data");
  EXPECT_EQ(exit_code_of_child([] {
              // A limit of 3 allows descriptors 0 to 2, which are in use already, so the next open
              // is refused. It is set in a child because the test process still needs its own
              // handles; exit code 2 is status -2 negated.
              const rlimit none{3, 3};
              setrlimit(RLIMIT_NOFILE, &none);
              return -open_named("shared.dat", reading);
            }),
            2);
}

TEST_F(RecordsHeldElsewhere, WritersOfRecordsShareTheFileOnlyWithEachOther) {
  ASSERT_EQ(holder_.setup_result(), 0);
  SharedFile file;
  EXPECT_EQ(open_records(file, "shared.dat"), 0);
  close_shared_file(file);
  EXPECT_EQ(open_named("shared.dat", reading), 0);
  EXPECT_EQ(open_named("shared.dat", update), -5);
  EXPECT_EQ(open_named("shared.dat", replace), -5);
}

TEST(OpenSharedFile, AWriterOfTheWholeFileKeepsWritersOfRecordsOut) {
  const short_lock_deadline deadline;
  scratch_dir dir;
  write_file("shared.dat", "data");
  child_holding writer = hold_open("shared.dat", update);
  ASSERT_EQ(writer.setup_result(), 0);
  SharedFile file;
  EXPECT_EQ(open_records(file, "shared.dat"), -5);
}

TEST_F(RecordsHeldElsewhere, AHeldRangeKeepsOtherHoldersOffThoseBytesOnly) {
  ASSERT_EQ(holder_.setup_result(), 0);
  SharedFile file;
  ASSERT_EQ(open_records(file, "shared.dat"), 0);
  // Bytes 5 to 14 overlap the holder's 0 to 9 and are refused as a whole; bytes 10 to 19 touch
  // none of them. The write at 12 lies inside the range now held.
  EXPECT_EQ(hold_shared_range(file, 5, 10), transfer_short);
  EXPECT_EQ(hold_shared_range(file, 10, 10), transfer_ok);
  EXPECT_EQ(write_shared_block(file, 12, "ab", 2), transfer_ok);
  let_go_shared_range(file);
  // Letting go gives up this process's range alone; byte 0 still belongs to the other node.
  EXPECT_EQ(hold_shared_range(file, 0, 1), transfer_short);
  close_shared_file(file);
  EXPECT_EQ(read_file("shared.dat"), std::string(12, 'x') + "ab" + std::string(16, 'x'));
  SharedFile reader = named("shared.dat");
  ASSERT_EQ(open_shared_file(reader, reading, true, false), 0);
  char bytes[10];
  EXPECT_EQ(read_shared_block(reader, 0, bytes, 10), transfer_ok) << "readers read held bytes";
  close_shared_file(reader);
}

TEST(SharedBlocks, MoveExactlyTheBytesAtTheirOffset) {
  scratch_dir dir;
  SharedFile file = named("blocks.dat");
  ASSERT_EQ(open_shared_file(file, update, true, true), 0);
  EXPECT_EQ(write_shared_block(file, 3, "abc", 3), transfer_ok);
  char back[4] = {};
  EXPECT_EQ(read_shared_block(file, 3, back, 3), transfer_ok);
  EXPECT_STREQ(back, "abc");
  // The file has 6 bytes, 3 of them zeros before "abc". Reading 3 from offset 4 finds just bytes 4
  // and 5, so the transfer is short.
  EXPECT_EQ(read_shared_block(file, 4, back, 3), transfer_short);
  EXPECT_EQ(read_shared_block(file, -1, back, 3), transfer_bad_position);
  close_shared_file(file);
  EXPECT_EQ(read_file("blocks.dat"), std::string("\0\0\0abc", 6));
  EXPECT_EQ(read_shared_block(file, 0, back, 3), transfer_short) << "closed file";
}

TEST(SharedBlocks, WaitForATransferOfTheSameBytesOnAnotherNode) {
  const short_lock_deadline deadline;
  scratch_dir dir;
  write_file("blocks.dat", std::string(30, 'x'));
  // Another node in the middle of writing bytes 0 to 9.
  child_holding writer([] {
    SharedFile file = named("blocks.dat");
    if (open_shared_file(file, update, true, false) != 0) return 1;
    // Takes the byte lock directly on the handle, to stand still at a point that a normal write
    // passes through at once.
    const int handle = shared_file_access::of(file).handle;
    return take_file_lock(handle, true, 0, 10, 0) == lock_result::taken ? 0 : 2;
  });
  ASSERT_EQ(writer.setup_result(), 0);
  SharedFile file = named("blocks.dat");
  ASSERT_EQ(open_shared_file(file, reading, true, false), 0);
  char bytes[10];
  // Bytes 5 to 14 meet the locked 0 to 9, so the read gives up at the deadline; bytes 10 to 19 do
  // not. A lock for a transfer thus stops readers, unlike a range held with hold_shared_range.
  EXPECT_EQ(read_shared_block(file, 5, bytes, 10), transfer_short);
  EXPECT_EQ(read_shared_block(file, 10, bytes, 10), transfer_ok);
  close_shared_file(file);
}

}  // namespace
