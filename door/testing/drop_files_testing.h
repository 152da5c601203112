#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>

#include "door/dropfile/drop_files.h"

// A temporary directory for the BBS files a test writes; removed at the end.
class temp_dir {
 public:
  temp_dir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vl_bbs_XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~temp_dir() { std::filesystem::remove_all(path_); }
  temp_dir(const temp_dir&) = delete;
  temp_dir& operator=(const temp_dir&) = delete;

  std::string dir() const { return path_ + "/"; }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ + "/" + name, std::ios::binary) << bytes;
  }
  void remove(const std::string& name) const { std::filesystem::remove(path_ + "/" + name); }

 private:
  std::string path_;
};

// count numbered lines "line N" ending in CR LF, with the given lines replaced.
inline std::string text_file(int count,
                             std::initializer_list<std::pair<const int, std::string>> lines,
                             const char* end = "\r\n") {
  const std::map<int, std::string> replaced(lines);
  std::string text;
  for (int n = 1; n <= count; ++n) {
    const auto it = replaced.find(n);
    text += (it != replaced.end() ? it->second : "line " + std::to_string(n)) + end;
  }
  return text;
}

// A name padded with blanks to 31 characters, as the drop-file readers store it.
inline std::string padded(const std::string& name) {
  return name + std::string(31 - name.size(), ' ');
}

// A parameterised test's name from its case's "what".
struct case_name_maker {
  template <typename info_type>
  std::string operator()(const info_type& info) const {
    std::string name = info.param.what;
    for (char& c : name)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
  }
};
inline constexpr case_name_maker case_name;

// The node's port and then the drop file, as read_bbs_info reads them without opening a line.
inline int read_drop_files(int node, const char* path, const char* type, std::int32_t now,
                           bbs_info& info) {
  if (const int result = find_node_port(node, path, type, info)) return result;
  return read_drop_file(path, type, now, info);
}

// Runs the body with the current directory set to dir.
class in_directory {
 public:
  explicit in_directory(const std::string& dir) : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~in_directory() { std::filesystem::current_path(saved_); }
  in_directory(const in_directory&) = delete;
  in_directory& operator=(const in_directory&) = delete;

 private:
  std::filesystem::path saved_;
};
