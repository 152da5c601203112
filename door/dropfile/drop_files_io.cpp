#include "door/dropfile/drop_files_io.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <limits>

#include "door/files/shared_file.h"

std::string drop_directory(std::string_view path) {
  std::string dir(path);
  std::replace(dir.begin(), dir.end(), '\\', '/');
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

bool read_bbs_file(const std::string& dir, const std::string& name, std::string& bytes) {
  SharedFile file;
  if (name.empty() || !set_shared_file_path(file, (dir + name).c_str()) ||
      open_shared_file(file, open_mode::read, true, false) != file_ok) {
    return false;
  }
  bytes.clear();
  char buffer[4096];
  while (bytes.size() < bbs_file_limit) {
    const std::size_t want = std::min(sizeof buffer, bbs_file_limit - bytes.size());
    const std::size_t got = std::fread(buffer, 1, want, file.stream);
    bytes.append(buffer, got);
    if (got < want) break;
  }
  close_shared_file(file);
  return true;
}

std::vector<std::string> split_lines(std::string_view bytes, std::size_t max_length) {
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    std::size_t end = bytes.find('\n');
    std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
    if (end == std::string_view::npos) end = bytes.size();
    std::size_t length = end;
    if (length > 0 && bytes[length - 1] == '\r') --length;
    if (max_length != 0 && length > max_length) next = length = max_length;
    lines.emplace_back(bytes.substr(0, length));
    bytes.remove_prefix(next);
  }
  return lines;
}

std::int32_t decimal_value(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::int64_t value = 0;
  constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    value = std::min(limit, value * 10 + (text[i] - '0'));
  return clamp_to<std::int32_t>(negative ? -value : value);
}

std::string_view after_blanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

bool equals_nocase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && starts_with_nocase(a, b);
}

bool starts_with_nocase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(text[i])) !=
        std::toupper(static_cast<unsigned char>(prefix[i])))
      return false;
  }
  return true;
}

void copy_padded_name(char (&name)[32], std::string_view text, std::size_t max_length) {
  const std::size_t limit = std::min<std::size_t>(max_length, 31);
  std::size_t n = 0;
  while (n < text.size() && n < limit && text[n] != '\r' && text[n] != '\n' && text[n] != '\0') {
    name[n] = text[n];
    ++n;
  }
  std::memset(name + n, ' ', 31 - n);
  name[31] = '\0';
}

template <typename T>
T clamp_to(std::int64_t value) {
  return static_cast<T>(std::clamp<std::int64_t>(value, std::numeric_limits<T>::min(),
                                                 std::numeric_limits<T>::max()));
}

template std::int16_t clamp_to<std::int16_t>(std::int64_t);
template std::uint16_t clamp_to<std::uint16_t>(std::int64_t);
template std::int32_t clamp_to<std::int32_t>(std::int64_t);
