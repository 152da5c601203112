#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// A small tmpfs as the working directory for the lifetime of the object, that a test fills to
// the brim to see what a full disk does to a store. The mount lives in a mount namespace of
// the test process's own, so nothing outlives the process; where mounting is not permitted,
// mounted() is false and the test skips.
class full_disk {
 public:
  explicit full_disk(std::size_t bytes) {
    if (!private_mounts()) return;
    std::string pattern = (std::filesystem::temp_directory_path() / "vl-disk-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    const std::string options = "size=" + std::to_string(bytes);
    if (mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      std::filesystem::remove(path_);
      path_.clear();
      return;
    }
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~full_disk() {
    if (path_.empty()) return;
    std::filesystem::current_path(previous_);
    umount2(path_.c_str(), MNT_DETACH);
    std::filesystem::remove(path_);
  }
  full_disk(const full_disk&) = delete;
  full_disk& operator=(const full_disk&) = delete;

  bool mounted() const { return !path_.empty(); }

  // Takes every free byte with one filler file.
  void fill() {
    const int fd = open(filler, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const std::vector<char> block(4096, 'x');
    for (std::size_t size = block.size(); size > 0;) {
      if (write(fd, block.data(), size) < 0) size /= 2;
    }
    close(fd);
  }
  void make_room() { std::filesystem::remove(filler); }

  // The names in the directory besides the filler and the error log, which a failure makes.
  static std::vector<std::string> names() {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      const std::string name = entry.path().filename().string();
      if (name != filler && name != "Error.log") found.push_back(name);
    }
    return found;
  }

 private:
  static constexpr const char* filler = "filler";

  static bool private_mounts() {
    static const bool done = unshare(CLONE_NEWNS) == 0 &&
                             mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return done;
  }

  std::string path_;
  std::filesystem::path previous_;
};
