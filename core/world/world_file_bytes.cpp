/*
 * Reads a game file whole by its DOS-style name, and returns present as false when the name does
 * not resolve, the path is no regular file or its size cannot be had.
 */
#include "core/world/world_file_bytes.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "door/door.h"

world_file read_world_file(const char* name) {
  world_file file;
  char path[256];
  if (!resolve_dos_path(name, path, sizeof path)) return file;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return file;
  file.size = std::filesystem::file_size(path, error);
  if (error) return file;
  file.present = true;
  // A file over the limit counts as present and keeps its size, but its bytes stay empty.
  if (file.size > world_file_read_limit) return file;
  std::ifstream in(path, std::ios::binary);
  file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return file;
}
