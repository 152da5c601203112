#include "tests/e2e/multinode_load.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>

namespace e2e::multinode {
namespace {

// Computes until the alarm ends the process; the volatile sum keeps the loop from being dropped.
[[noreturn]] void keep_busy(std::chrono::seconds limit) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  alarm(static_cast<unsigned>(limit.count()));
  volatile std::uint64_t sum = 0;
  for (std::uint64_t i = 0;; ++i) sum = sum + i * i;
}

}  // namespace

cpu_load::cpu_load(int processes, std::chrono::seconds limit) {
  for (int i = 0; i < processes; ++i) {
    const pid_t child = fork();
    if (child == 0) keep_busy(limit);
    if (child > 0) children_.push_back(child);
  }
}

cpu_load::~cpu_load() {
  for (const pid_t child : children_) kill(child, SIGKILL);
  for (const pid_t child : children_) waitpid(child, nullptr, 0);
}

}  // namespace e2e::multinode
