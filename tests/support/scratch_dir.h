#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Test helpers: a fresh working directory per test, and code run in a child process.

class scratch_dir {
 public:
  scratch_dir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vl-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~scratch_dir() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(path_);
  }
  scratch_dir(const scratch_dir&) = delete;
  scratch_dir& operator=(const scratch_dir&) = delete;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

inline void write_file(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

inline std::string read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// How many entries the working directory holds.
inline long entries_here() {
  long count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(".")) ++count;
  return count;
}

// Runs body in a child process and gives its exit code (-1 when it did not exit normally).
template <class Body>
int exit_code_of_child(Body body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A child process that runs setup, reports it to the parent and then waits until the parent
// lets it go (the destructor), so the parent can act while the child holds something.
class child_holding {
 public:
  template <class Setup>
  explicit child_holding(Setup setup) {
    int ready[2];
    int release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) std::abort();
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(release[1]);
      const char result = static_cast<char>(setup());
      [[maybe_unused]] const auto sent = write(ready[1], &result, 1);
      char byte;
      [[maybe_unused]] const auto got = read(release[0], &byte, 1);
      _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    release_ = release[1];
    char result = -1;
    if (read(ready[0], &result, 1) != 1) result = -1;
    setup_result_ = result;
    close(ready[0]);
  }
  ~child_holding() {
    close(release_);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  child_holding(const child_holding&) = delete;
  child_holding& operator=(const child_holding&) = delete;
  // What setup returned in the child.
  int setup_result() const { return setup_result_; }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  int setup_result_ = -1;
};
