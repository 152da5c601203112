#pragma once

// A caller without a slot picks a captain name and a ship name and is given a free slot with a
// fresh roster record. new_pilot is false when another node registered the same caller
// meanwhile: slot is then that registration's. Ends the door when the roster is full.
struct registration {
  int slot;
  bool new_pilot;
};

registration register_pilot(const char* user_name);
