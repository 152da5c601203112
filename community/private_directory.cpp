/*
 * Makes a new directory under TMPDIR or /tmp, and empties and removes it at the end; an empty
 * path_ means none was made.
 */
#include "community/private_directory.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

std::string temporary_root() {
  const char* root = std::getenv("TMPDIR");
  // A relative TMPDIR is passed over for /tmp.
  return root != nullptr && root[0] == '/' ? root : "/tmp";
}

}  // namespace

private_directory::private_directory() {
  std::string pattern = temporary_root() + "/vlancer-XXXXXX";
  // mkdtemp writes the chosen name into its argument, so it needs a writable, terminated buffer.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) != nullptr) path_ = name.data();
}

private_directory::~private_directory() {
  if (path_.empty()) return;
  if (DIR* listing = opendir(path_.c_str())) {
    while (const dirent* entry = readdir(listing)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") unlinkat(dirfd(listing), entry->d_name, 0);
    }
    closedir(listing);
  }
  rmdir(path_.c_str());
}
