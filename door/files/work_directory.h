#pragma once

// A directory this process fills before it renames it into place (a backup being written).
// It is made under a new random name and locked for as long as this object holds it, so that
// another process tells a live writer's directory from one a killed writer left by the lock,
// never by a process id (which means nothing in another container).
class held_work_directory {
 public:
  held_work_directory() = default;
  ~held_work_directory() { release(); }
  held_work_directory(const held_work_directory&) = delete;
  held_work_directory& operator=(const held_work_directory&) = delete;

  // Makes the directory, named prefix (its parent included, which must exist) and a random
  // part. False when it cannot be made.
  bool make(const char* prefix);
  // Empty until made.
  const char* path() const { return path_; }
  // Lets go of the lock; the directory stays.
  void release();

 private:
  char path_[256] = "";
  int fd_ = -1;
};

// Removes the directory at path with everything in it when no process holds it; true when it
// was removed.
bool remove_abandoned_work_directory(const char* path);
