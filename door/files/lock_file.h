#pragma once

#include <cstdint>

// How a lock request ended.
enum class lock_result { taken, busy, unsupported, failed };

// One byte of a lock file held exclusively, for as long as this object holds it. Nothing is
// written to the file: the byte stands for one thing that only one process may do at a time,
// and the kernel lets go of it when the process ends, however it ends.
class held_lock_byte {
 public:
  held_lock_byte() = default;
  ~held_lock_byte() { release(); }
  held_lock_byte(const held_lock_byte&) = delete;
  held_lock_byte& operator=(const held_lock_byte&) = delete;

  // Opens path (making it when missing) and locks the byte, waiting at most wait_ms for a
  // holder to let go; lets go of a byte held before. failed when the file cannot be opened.
  lock_result take(const char* path, std::int64_t byte, int wait_ms);
  void release();

 private:
  int fd_ = -1;
};
