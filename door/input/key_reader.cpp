/*
 * Bytes from the terminal collect in a buffer, the decoder turns its front into one pending key,
 * and read_key() hands that key out and only then drops its bytes. key_waiting() polls through the
 * door's clock, while key_arrived() relies on a poll made elsewhere and reported by
 * note_readable(); both finish in decode_read().
 */
#include "door/input/key_reader.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "door/input/clock.h"
#include "door/input/key_decoder.h"

namespace {

// Device and inode are compared, not descriptor numbers, so a duplicated descriptor still matches.
// A failed fstat counts as different.
bool same_file(int a, int b) {
  struct stat first {};
  struct stat second {};
  return fstat(a, &first) == 0 && fstat(b, &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

}  // namespace

int local_keyboard_fd(int console_fd, const connection* line) {
  if (console_fd >= 0 && line != nullptr && line->input_fd() >= 0 &&
      same_file(console_fd, line->input_fd())) {
    return -1;
  }
  return console_fd;
}

void key_reader::attach(int fd) {
  // Attaching the same descriptor again keeps the buffered bytes and the pending key.
  if (fd == fd_) return;
  fd_ = fd;
  ended_ = false;
  readable_ = false;
  count_ = 0;
  pending_key_ = -1;
  after_cr_ = false;
}

void key_reader::read_more(int timeout_ms) {
  // With a full buffer, read() would be asked for 0 bytes and its result of 0 taken for the end of
  // the terminal.
  if (fd() < 0 || count_ == sizeof buffer_) return;
  if (!readable_) {
    pollfd watch{fd_, POLLIN, 0};
    if (door_clock().wait(&watch, 1, timeout_ms) <= 0) return;
  }
  readable_ = false;
  const ssize_t got = read(fd_, buffer_ + count_, sizeof buffer_ - count_);
  if (got > 0) {
    count_ += static_cast<std::size_t>(got);
  } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
    // A terminal that hung up would wake every poll at once; it is not watched again.
    ended_ = true;
  }
}

void key_reader::skip_enter_tail() {
  // The flag outlasts an empty buffer, so an LF that arrives in a later read still belongs to its
  // CR.
  if (!after_cr_ || count_ == 0) return;
  after_cr_ = false;
  if (completes_enter(buffer_[0])) drop(1);
}

bool key_reader::decode_pending(bool more_may_come) {
  pending_key_ = decode_key(buffer_, count_, more_may_come, &pending_used_);
  // 0 counts as a key here, one without a character; only -1 means unfinished.
  return pending_key_ >= 0;
}

bool key_reader::key_waiting() {
  if (pending_key_ >= 0) return true;
  read_more(0);
  return decode_read();
}

bool key_reader::key_arrived() {
  if (pending_key_ >= 0) return true;
  if (readable_) read_more(0);
  return decode_read();
}

bool key_reader::decode_read() {
  skip_enter_tail();
  if (count_ == 0) return false;
  if (decode_pending(true)) return true;
  // Set once, so bytes that trickle in do not extend the time allowed.
  const std::int64_t deadline = door_clock().monotonic_ms() + sequence_timeout_ms;
  for (;;) {
    const std::int64_t left = deadline - door_clock().monotonic_ms();
    // Out of time, input or room, the bytes are decoded as they stand: a lone ESC becomes Escape.
    if (left <= 0 || fd() < 0 || count_ == sizeof buffer_) return decode_pending(false);
    read_more(static_cast<int>(left));
    if (decode_pending(true)) return true;
  }
}

void key_reader::drop(std::size_t used) {
  count_ -= used;
  std::memmove(buffer_, buffer_ + used, count_);
}

int key_reader::read_key() {
  if (!key_waiting()) return 0;
  const int key = pending_key_;
  drop(pending_used_);
  pending_key_ = -1;
  after_cr_ = key == '\r';
  return key;
}
