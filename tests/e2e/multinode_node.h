#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "tests/e2e/harness.h"

// A node of the BBS as it starts the door for one call: drop files in the node's own
// directory and the real program on the caller's line.
namespace e2e::multinode {

enum class line_type {
  socket,  // DOOR32.SYS, comm type 2: the caller's connection is an inherited socket
  pty,     // DOOR.SYS with NODES.BBS and PORTS.BBS: the line is standard input and output
};

// A leaving player's node recomputes the scores, which brings every player's colony up to
// date; a colony brought up to date in the same second as maintenance looks at it skips that
// night's revolt check. Maintenance holds the gate so that no player leaves during its pass
// (players stay in the game all the same).
class leave_gate {
 public:
  // Keeps new callers from leaving and waits for those already leaving to be gone.
  void hold();
  void release();
  // Around one call's leaving, from the exit key to the end of its process.
  void begin_leaving();
  void end_leaving();

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
  int leaving_ = 0;
};

// Starts the program for user on node as a BBS does, with fresh drop files in the node's own
// directory, in a PID namespace of its own when asked (root only); the end the caller types
// into is caller_end.
std::unique_ptr<door_session> start_node(const game_dir& dir, int node, line_type line,
                                         const std::string& user, bool own_pid_namespace = false);
terminal& caller_end(door_session& session, line_type line);

}  // namespace e2e::multinode
