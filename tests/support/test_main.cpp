// The main of every unit test program. Door code ends the process through exit(0), which
// would let a test that strays into door_exit count as passed; such an exit fails instead.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

bool test_running = false;
pid_t main_process = 0;

class exit_watch : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { test_running = true; }
  void OnTestEnd(const ::testing::TestInfo&) override { test_running = false; }
};

void fail_exit_inside_a_test() {
  // Children forked by death tests and multi-process tests end through exit() on purpose.
  if (!test_running || ::getpid() != main_process) return;
  static const char message[] = "\nA test ended the process through exit(): failed.\n";
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, message, sizeof message - 1);
  ::_exit(1);
}

bool is_death_test_child(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strstr(argv[i], "internal_run_death_test") != nullptr) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!is_death_test_child(argc, argv)) {
    main_process = ::getpid();
    ::testing::UnitTest::GetInstance()->listeners().Append(new exit_watch);
    std::atexit(fail_exit_inside_a_test);
  }
  return RUN_ALL_TESTS();
}
