/*
 * Tells whether a caller is online from the door's process state, and hands the lending and return
 * of the line to its connection.
 */
#include "door/caller.h"

#include "door/door_state.h"
#include "door/input/key_wait.h"

bool caller_online() { return door_state_of_process().online != 0; }

bool lend_caller_line(int& in_fd, int& out_fd) {
  connection* line = caller_line();
  return line != nullptr && line->begin_transfer(in_fd, out_fd) == 0;
}

void return_caller_line() {
  if (connection* line = caller_line()) line->end_transfer();
}
