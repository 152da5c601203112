/*
 * Loads a file the BBS left and turns its bytes into lines, numbers and names. The helpers keep no
 * state and bend malformed text into range instead of rejecting it: long lines are cut, large
 * numbers saturate and unprintable bytes are dropped. Failure is reported by read_bbs_file alone,
 * when the file cannot be opened.
 */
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
  // "C:\BBS" becomes "C:/BBS/". An empty path stays empty, because a lone slash would turn the
  // current directory into the root.
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

bool read_bbs_file(const std::string& dir, const std::string& name, std::string& bytes) {
  SharedFile file;
  // bytes is left untouched on this path; it is cleared once the file is open.
  if (name.empty() || !set_shared_file_path(file, (dir + name).c_str()) ||
      open_shared_file(file, open_mode::read, true, false) != file_ok) {
    return false;
  }
  bytes.clear();
  char buffer[4096];
  while (bytes.size() < bbs_file_limit) {
    const std::size_t want = std::min(sizeof buffer, bbs_file_limit - bytes.size());
    const std::int64_t got = read_shared_bytes(file, buffer, want);
    if (got > 0) bytes.append(buffer, static_cast<std::size_t>(got));
    // A short, zero or negative count ends the reading, and what arrived before it is kept.
    if (got < static_cast<std::int64_t>(want)) break;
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
    // The cut falls before the line end, which stays with the rest: at a limit of 127, a line of
    // 130 gives 127 characters and then 3. A line of exactly 127 is not cut and its end is
    // consumed with it. next is at least 1 here, so the loop always advances.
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
  // One more than the largest 32-bit value, so that -2147483648 can still be reached. Capping at
  // each digit keeps value * 10 far inside 64 bits however long the number is.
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

namespace {

constexpr unsigned char escape = 0x1b;
constexpr unsigned char control_sequence = 0x9b;

// Where the escape sequence that starts at text[at] ends: ESC [ or the one-byte form, then
// parameters up to a final byte from @ to ~; ESC and one more byte otherwise.
std::size_t after_escape_sequence(std::string_view text, std::size_t at) {
  const bool escaped = static_cast<unsigned char>(text[at]) == escape;
  if (escaped && (at + 1 >= text.size() || text[at + 1] != '[')) return at + 2;
  std::size_t end = at + (escaped ? 2 : 1);
  while (end < text.size() && (text[end] < '@' || text[end] > '~')) ++end;
  // May lie past the end of text when the sequence is unfinished, so the caller must compare it
  // with the size before indexing. For "\x1b[1;31mRHEA" the final byte m is at 6 and the result is
  // 7.
  return end + 1;
}

}  // namespace

void copy_padded_name(char (&name)[32], std::string_view text, std::size_t max_length) {
  // max_length counts bytes of the file, including those of escape sequences dropped later.
  text = text.substr(0, std::min(max_length, text.size()));
  // The explicit length 3 makes the NUL part of the set.
  text = text.substr(0, std::min(text.find_first_of(std::string_view("\r\n\0", 3)), text.size()));
  std::size_t n = 0;
  for (std::size_t at = 0; at < text.size() && n < 31;) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte == escape || byte == control_sequence) {
      at = after_escape_sequence(text, at);
    } else {
      // Bytes from 0x80 up pass, except 0x9b, so accented letters of 8-bit character sets survive.
      if (byte >= ' ' && byte != 0x7f) name[n++] = text[at];
      ++at;
    }
  }
  std::memset(name + n, ' ', 31 - n);
  name[31] = '\0';
}

template <typename T>
T clamp_to(std::int64_t value) {
  return static_cast<T>(std::clamp<std::int64_t>(value, std::numeric_limits<T>::min(),
                                                 std::numeric_limits<T>::max()));
}

// The template's body is visible in this file alone, so other files link against these
// instantiations. Another type needs its own line here.
template std::int16_t clamp_to<std::int16_t>(std::int64_t);
template std::uint16_t clamp_to<std::uint16_t>(std::int64_t);
template std::int32_t clamp_to<std::int32_t>(std::int64_t);
