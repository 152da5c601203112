#pragma once

#include <sys/types.h>

#include <chrono>
#include <vector>

// Busy processes that keep every core of the machine occupied while nodes play, as other work
// on a BBS host does. Each one ends by itself after the given time even if the test dies.
namespace e2e::multinode {

class cpu_load {
 public:
  cpu_load(int processes, std::chrono::seconds limit);
  ~cpu_load();
  cpu_load(const cpu_load&) = delete;
  cpu_load& operator=(const cpu_load&) = delete;

 private:
  std::vector<pid_t> children_;
};

}  // namespace e2e::multinode
