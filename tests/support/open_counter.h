#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <cstddef>

// Counts the opens of a file by anyone, through inotify.
class open_counter {
 public:
  explicit open_counter(const char* name)
      : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
        watch_(fd_ < 0 ? -1 : inotify_add_watch(fd_, name, IN_OPEN)) {}
  ~open_counter() {
    if (fd_ >= 0) close(fd_);
  }
  open_counter(const open_counter&) = delete;
  open_counter& operator=(const open_counter&) = delete;
  // The opens since the last call; -1 when nothing could be watched.
  int opens() {
    if (watch_ < 0) return -1;
    int count = 0;
    alignas(inotify_event) char events[4096];
    ssize_t got = 0;
    while ((got = read(fd_, events, sizeof events)) > 0) {
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        count += (event->mask & IN_OPEN) != 0 ? 1 : 0;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return count;
  }

 private:
  int fd_;
  int watch_;
};
