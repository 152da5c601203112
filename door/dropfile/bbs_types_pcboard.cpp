/*
 * Reads the binary PCBOARD.SYS record at fixed offsets, in two layouts that share their flags. The
 * pcboard14 layout gives the minutes left from now, the other one the logon time and the seconds
 * allowed from then on.
 */
#include "door/dropfile/bbs_types_pcboard.h"

#include "door/dropfile/drop_files_io.h"
#include "door/files/byte_io.h"

namespace {

constexpr std::size_t pcboard_record_size = 128;

// The little-endian fields from offset on.
byte_reader fields_at(std::string_view bytes, std::size_t offset) {
  const std::string_view rest = bytes.substr(offset);
  return byte_reader({reinterpret_cast<const std::uint8_t*>(rest.data()), rest.size()});
}

char flag_text(char second_character) { return second_character == '1' ? '1' : '0'; }

}  // namespace

bool parse_pcboard_file(drop_format format, std::string_view bytes, std::int32_t now,
                        bbs_info& info) {
  // The last byte read below is at offset 110, so after this check no substr can start past the
  // end and throw.
  if (bytes.size() < pcboard_record_size) return false;
  info.snoop = flag_text(bytes[1]);
  info.sysop_available = flag_text(bytes[5]);
  // Neither layout's level is read from the record; each caller gets this one.
  info.security_level = 100;
  if (format == drop_format::pcboard14) {
    if (equals_nocase(bytes.substr(18, 5), "LOCAL")) make_local(info);
    copy_padded_name(info.login_name, bytes.substr(84, 25), 25);
    const auto minutes = fields_at(bytes, 109).s16();
    info.end_time = time_after(now, std::int64_t{minutes} * 60);
    return true;
  }
  copy_padded_name(info.login_name, bytes.substr(14, 27), 27);
  // The reader moves on with each read, so the logon time must be taken before the allowed
  // seconds.
  byte_reader times = fields_at(bytes, 72);
  info.logon_time = times.s32();
  const std::int32_t allowed = times.s32();
  info.end_time = time_after(info.logon_time, allowed);
  return true;
}
