#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Small helpers for the files a BBS leaves for the door.

// A BBS file is never read past this size; the formats need far less.
inline constexpr std::size_t bbs_file_limit = 1 << 20;

// The directory argument as a prefix for file names: backslashes become slashes and a
// slash is appended unless it is empty or already ends in one.
std::string drop_directory(std::string_view path);

// Reads at most bbs_file_limit bytes of dir + name (a shared-file reader, so the name is
// matched without regard to case); false when it cannot be opened.
bool read_bbs_file(const std::string& dir, const std::string& name, std::string& bytes);

// Splits text into lines ending in LF or CR LF (a last line without an end counts too). With
// max_length non-zero a longer line is cut, its rest becoming the next line.
std::vector<std::string> split_lines(std::string_view bytes, std::size_t max_length);

// The usual decimal conversion: leading white space, a sign, digits up to the first other
// character; saturates instead of overflowing.
std::int32_t decimal_value(std::string_view text);

// text without its leading blanks and tabs.
std::string_view after_blanks(std::string_view text);

// text begins with prefix, compared without regard to case.
bool starts_with_nocase(std::string_view text, std::string_view prefix);
bool equals_nocase(std::string_view a, std::string_view b);

// Copies a name from the first max_length characters of text, up to the first CR, LF or NUL,
// into name padded with blanks to 31 characters and NUL-terminated. Only printable characters
// are kept: control bytes and escape sequences in a BBS's file would otherwise reach every
// screen and log that shows the name.
void copy_padded_name(char (&name)[32], std::string_view text, std::size_t max_length = 31);

// value clamped into the range of T.
template <typename T>
T clamp_to(std::int64_t value);
