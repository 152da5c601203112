#pragma once

#include <memory>

#include "door/line/line_fd.h"

// The caller on standard input and output, as Linux BBSes run native doors (usually on a
// pseudo-terminal, handed over cooked with echo on, so it is put into raw mode).
class stdio_line : public fd_line {
 public:
  // Tests pass other descriptors; the door uses 0 and 1. Nothing is closed at the end.
  static std::unique_ptr<stdio_line> open(int flow, int in_fd = 0, int out_fd = 1);
  ~stdio_line() override;

 protected:
  stdio_line(int in_fd, int out_fd, int flow);
  void restore_modes() override;
  void set_blocking(bool blocking) override;
};
