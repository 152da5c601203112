#include "door/files/dos_path.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

namespace {

bool exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

// The name of an entry of directory that equals component ignoring case, or component itself
// when there is none.
std::string match_in_directory(const std::string& directory, const std::string& component) {
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return component;
  std::string found = component;
  while (const dirent* entry = readdir(dir)) {
    if (strcasecmp(entry->d_name, component.c_str()) == 0) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

// Walks the components of path (slashes only), replacing each missing one by its match.
std::string resolve_components(const std::string& path) {
  std::string out;
  std::size_t start = 0;
  bool searching = true;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string component = path.substr(start, end - start);
    std::string candidate = out + component;
    if (searching && !component.empty() && component != "." && component != ".." &&
        !exists(candidate)) {
      const std::string name = match_in_directory(out, component);
      candidate = out + name;
      // Past a component that exists under no spelling nothing further can be found.
      searching = name != component;
    }
    out = candidate;
    if (end < path.size()) out += '/';
    start = end + 1;
  }
  return out;
}

}  // namespace

bool resolve_dos_path(const char* name, char* resolved, std::size_t size) {
  std::string path(name);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  if (!path.empty() && !exists(path)) path = resolve_components(path);
  if (path.size() + 1 > size) return false;
  std::memcpy(resolved, path.c_str(), path.size() + 1);
  return true;
}
