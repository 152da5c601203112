#pragma once

#include <string>

// A directory only this node writes to, for files that live as long as one task (the reports
// and the archive of a download): made under the system's temporary directory with a name
// nobody else can take, and removed with everything in it when the owner goes.
class private_directory {
 public:
  private_directory();
  ~private_directory();
  private_directory(const private_directory&) = delete;
  private_directory& operator=(const private_directory&) = delete;

  // False when the directory could not be made.
  bool made() const { return !path_.empty(); }
  // The path of a file in it.
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};
