/*
 * Turns the text drop files a BBS writes into the facts the door starts from. The bytes are split
 * into lines and handed to the reader of their format, which refuses a file with too few lines
 * before it touches any of them. Facts are picked by position, counted from 0, so l[6] is the
 * seventh line. Time left becomes an end time reckoned from now, and most readers pass a local
 * caller to make_local.
 */
#include "door/dropfile/bbs_types_text.h"

#include <array>
#include <vector>

#include "door/dropfile/bbs_types.h"
#include "door/dropfile/drop_files_io.h"

namespace {

using text_lines = std::vector<std::string>;

// Text drop files are read in lines of at most this many characters.
constexpr std::size_t drop_line_length = 127;

// text up to its first CR, LF or NUL.
std::string_view up_to_line_end(std::string_view text) {
  // The length 3 is given because the set contains a NUL, at which a plain literal would end. Text
  // without any of the three comes back whole.
  return text.substr(0, text.find_first_of(std::string_view("\r\n\0", 3)));
}

std::int16_t level(std::string_view text) { return clamp_to<std::int16_t>(decimal_value(text)); }

// The minutes are widened before the multiplication: 40,000,000 minutes make 2,400,000,000
// seconds, more than 32 bits with a sign can hold.
std::int32_t minutes_later(std::int32_t now, std::string_view text) {
  return time_after(now, std::int64_t{decimal_value(text)} * 60);
}

// Only the first character counts, so "Yes" is a yes; an empty line is a no.
char yes_flag(std::string_view text) {
  return !text.empty() && (text[0] == 'Y' || text[0] == 'y') ? '1' : '0';
}

void copy_bbs_name(bbs_info& info, std::string_view text) {
  std::string_view name = up_to_line_end(after_blanks(text));
  // The cut leaves room for the closing NUL and comes before the trailing blanks are dropped, so a
  // blank left at the end by the cut goes too.
  name = name.substr(0, std::min(name.size(), sizeof info.bbs_name - 1));
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
  name.copy(info.bbs_name, name.size());
  info.bbs_name[name.size()] = '\0';
}

bool read_spitfire(const text_lines& l, std::int32_t now, bbs_info& info) {
  if (l.size() < 20) return false;
  copy_padded_name(info.login_name, after_blanks(l[1]));
  if (decimal_value(after_blanks(l[4])) == 0) make_local(info);
  info.end_time = minutes_later(now, after_blanks(l[6]));
  info.security_level = level(after_blanks(l[10]));
  info.snoop = '1';
  return true;
}

// Compares only the start of the text, so whatever follows the speed, such as a line end, does no
// harm.
bool known_speed(std::string_view text) {
  constexpr std::array<std::string_view, 8> speeds = {"300",  "450",  "1200",  "2400",
                                                      "4800", "9600", "19200", "38400"};
  for (const std::string_view speed : speeds)
    if (text.starts_with(speed)) return true;
  return false;
}

bool read_wwiv(const text_lines& l, std::int32_t now, bbs_info& info) {
  if (l.size() < 21) return false;
  copy_padded_name(info.login_name, after_blanks(l[2]));
  info.security_level = level(after_blanks(l[10]));
  // This line already holds seconds, unlike the formats that go through minutes_later: 1800 is
  // half an hour.
  info.end_time = time_after(now, decimal_value(after_blanks(l[15])));
  if (!known_speed(after_blanks(l[19]))) make_local(info);
  info.snoop = '1';
  return true;
}

bool read_gap(const text_lines& l, std::int32_t now, bbs_info& info) {
  if (l.size() < 31) return false;
  if (starts_with_nocase(after_blanks(l[0]), "COM0")) make_local(info);
  info.snoop = yes_flag(after_blanks(l[5]));
  info.sysop_available = yes_flag(after_blanks(l[7]));
  copy_padded_name(info.login_name, after_blanks(l[9]));
  info.security_level = level(after_blanks(l[14]));
  // Seconds again, not minutes.
  info.end_time = time_after(now, decimal_value(after_blanks(l[17])));
  return true;
}

bool read_dorinfo(const text_lines& l, std::int32_t now, bbs_info& info) {
  if (l.size() < 12) return false;
  copy_bbs_name(info, l[0]);
  // First and last name stand on lines of their own. Each is cut at its line end before joining,
  // or a CR could land inside the name: "ANN\r" and "LEE\r" give "ANN LEE".
  std::string name(up_to_line_end(l[6]));
  name += ' ';
  name += up_to_line_end(l[7]);
  copy_padded_name(info.login_name, name);
  if (starts_with_nocase(l[3], "COM0")) make_local(info);
  info.security_level = level(l[10]);
  info.end_time = minutes_later(now, l[11]);
  info.snoop = '1';
  return true;
}

bool read_wildcat(const text_lines& l, std::int32_t now, bbs_info& info) {
  if (l.size() < 28) return false;
  copy_padded_name(info.login_name, l[0]);
  info.security_level = level(l[3]);
  info.end_time = minutes_later(now, l[4]);
  if (starts_with_nocase(after_blanks(l[27]), "LOCAL")) make_local(info);
  info.snoop = '1';
  return true;
}

// DOOR32.SYS: comm type, descriptor, speed, BBS software, user record, real name, alias,
// security level, minutes left, emulation, node.
bool read_door32(const text_lines& l, std::int32_t now, bbs_info& info) {
  if (l.size() < 11) return false;
  const std::int32_t comm_type = decimal_value(l[0]);
  const std::int32_t fd = decimal_value(l[1]);
  // Refused before info is changed, as only the types 0, 1 and 2 are known here.
  if (comm_type < 0 || comm_type > 2) return false;
  copy_bbs_name(info, l[3]);
  copy_padded_name(info.login_name, after_blanks(l[6]));
  info.security_level = level(l[7]);
  info.end_time = minutes_later(now, l[8]);
  // A negative number leaves the node that info already had.
  if (const std::int32_t node = decimal_value(l[10]); node >= 0) info.node = node;
  info.snoop = '1';
  // A BBS that runs its doors on standard input and output writes comm type 0 ("local") for
  // them, and it starts the door for a caller all the same.
  info.port = 1;
  // A type that promises a descriptor falls back to standard input and output when the descriptor
  // is 0 or less: type 2 with descriptor 5 is a socket, type 2 with 0 is stdio.
  info.line.kind = comm_type == 0 || fd <= 0 ? line_kind::stdio
                   : comm_type == 1          ? line_kind::serial_fd
                                             : line_kind::socket_fd;
  info.line.fd = fd;
  return true;
}

}  // namespace

bool parse_text_drop_file(drop_format format, std::string_view bytes, std::int32_t now,
                          bbs_info& info) {
  const text_lines lines = split_lines(bytes, drop_line_length);
  switch (format) {
    case drop_format::spitfire:
      return read_spitfire(lines, now, info);
    case drop_format::wwiv:
      return read_wwiv(lines, now, info);
    case drop_format::gap:
      return read_gap(lines, now, info);
    case drop_format::dorinfo:
      return read_dorinfo(lines, now, info);
    case drop_format::wildcat:
      return read_wildcat(lines, now, info);
    case drop_format::door32:
      return read_door32(lines, now, info);
    // The two PCBoard formats end up here, since they are not read as text.
    default:
      return false;
  }
}
