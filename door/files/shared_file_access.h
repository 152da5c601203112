#pragma once

#include "door/files/shared_file.h"

// The door's own way into a SharedFile; the game has only the calls of shared_file.h.
struct shared_file_access {
  static shared_file_fields& of(SharedFile& file) { return file.fields_; }
  static const shared_file_fields& of(const SharedFile& file) { return file.fields_; }
};
