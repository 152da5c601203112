#pragma once

#include <poll.h>

#include <array>
#include <cstddef>
#include <cstdint>

// The descriptors a key wait watches, registered with the kernel once instead of on every
// wait: poll() sets up and takes down a watch on each descriptor every time, an epoll set only
// when a descriptor changes. Where a descriptor cannot join a set, the wait polls them all.
class wait_set {
 public:
  // The local keys, the sysop console's socket, and up to three of the caller's line.
  static constexpr std::size_t slots = 5;
  struct source {
    int fd = -1;  // -1: nothing in this slot
    short events = POLLIN;
    // Whatever changes when the descriptor's number may have come to stand for another file,
    // since the kernel forgets a closed file's watch but a set knows descriptors by number.
    std::uintptr_t identity = 0;
    bool operator==(const source&) const = default;
  };
  using sources = std::array<source, slots>;

  wait_set() = default;
  ~wait_set();
  wait_set(wait_set&& other) noexcept;
  wait_set& operator=(wait_set&& other) noexcept;
  wait_set(const wait_set&) = delete;
  wait_set& operator=(const wait_set&) = delete;

  // Waits through the door's clock until a source is ready or timeout_ms has passed; bit i of
  // the result is set when slot i is ready.
  unsigned wait(const sources& watch, std::int64_t timeout_ms);

 private:
  void rebuild(const sources& watch);
  unsigned poll_each(const sources& watch, std::int64_t timeout_ms);
  void release();

  int epoll_fd_ = -1;
  bool known_ = false;
  sources watched_{};
};
