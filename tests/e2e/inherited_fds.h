#pragma once

#include <sys/types.h>

#include <filesystem>
#include <vector>

// The descriptors a BBS leaves open when it starts a door: its listening socket, the caller's
// TCP connection, its node file and a pipe. The test keeps them open while the door runs.
namespace e2e {

class host_descriptors {
 public:
  // node_file is created for the host's open node file.
  explicit host_descriptors(const std::filesystem::path& node_file);
  ~host_descriptors();
  host_descriptors(const host_descriptors&) = delete;
  host_descriptors& operator=(const host_descriptors&) = delete;

  // The descriptors to hand the door, under the same numbers.
  std::vector<int> numbers() const;
  // Those of them (by number here) that process pid still holds, under any number.
  std::vector<int> held_by(pid_t pid) const;

 private:
  std::vector<int> handed_;    // listening socket, caller's connection, node file, pipe's write end
  std::vector<int> far_ends_;  // the caller's end of the connection, the pipe's read end
};

// The door itself when pid is the shell that started it as its one child, else pid.
pid_t door_process(pid_t pid);

}  // namespace e2e
