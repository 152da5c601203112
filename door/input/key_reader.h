#pragma once

#include <cstddef>

#include "door/line/connection.h"

// The console descriptor to read local keys from: -1 when the caller's line is that very
// terminal (a door on standard input and output), whose bytes must never act as the sysop's.
int local_keyboard_fd(int console_fd, const connection* line);

// Reads keys from the local terminal's descriptor without ever blocking for long: a started
// escape sequence gets a short moment to complete, after which its bytes count as they are.
class key_reader {
 public:
  // How long the rest of an escape sequence may take to arrive.
  static constexpr int sequence_timeout_ms = 50;

  // Reads from fd from now on (-1: no terminal); a new descriptor forgets what was buffered.
  void attach(int fd);
  // The descriptor to poll, or -1 when there is none or it has reported its end.
  int fd() const { return ended_ ? -1 : fd_; }
  // A decoded key is ready: bytes already read, or readable now.
  bool key_waiting();
  // The descriptor's last poll found it readable, so the next look reads without asking again.
  void note_readable() { readable_ = fd() >= 0; }
  // A decoded key is ready from what is read or a poll found readable; no poll of its own.
  bool key_arrived();
  // The next key (see decode_key), or 0 when none is waiting.
  int read_key();

 private:
  // Reads what arrives within timeout_ms.
  void read_more(int timeout_ms);
  bool decode_pending(bool more_may_come);
  // Drops the LF or NUL that came with the CR just read.
  void skip_enter_tail();
  // Forgets the first used bytes of the buffer.
  void drop(std::size_t used);
  // Decodes what was read, giving a started escape sequence its moment to complete.
  bool decode_read();

  unsigned char buffer_[64] = {};
  std::size_t count_ = 0;
  int fd_ = -1;
  bool ended_ = false;
  bool readable_ = false;
  int pending_key_ = -1;
  std::size_t pending_used_ = 0;
  // The last key was a CR: an LF or NUL sent with it is part of that Enter.
  bool after_cr_ = false;
};
