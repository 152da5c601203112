#include "door/dropfile/bbs_types_pcboard.h"

#include "door/dropfile/drop_files_io.h"

namespace {

constexpr std::size_t pcboard_record_size = 128;

std::uint32_t little_endian(std::string_view bytes, std::size_t offset, std::size_t size) {
  std::uint32_t value = 0;
  for (std::size_t i = size; i-- > 0;)
    value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

char flag_text(char second_character) { return second_character == '1' ? '1' : '0'; }

}  // namespace

bool parse_pcboard_file(drop_format format, std::string_view bytes, std::int32_t now,
                        bbs_info& info) {
  if (bytes.size() < pcboard_record_size) return false;
  info.snoop = flag_text(bytes[1]);
  info.sysop_available = flag_text(bytes[5]);
  info.security_level = 100;
  if (format == drop_format::pcboard14) {
    if (equals_nocase(bytes.substr(18, 5), "LOCAL")) make_local(info);
    copy_padded_name(info.login_name, bytes.substr(84, 25), 25);
    const auto minutes = static_cast<std::int16_t>(little_endian(bytes, 109, 2));
    info.end_time = time_after(now, std::int64_t{minutes} * 60);
    return true;
  }
  copy_padded_name(info.login_name, bytes.substr(14, 27), 27);
  info.logon_time = static_cast<std::int32_t>(little_endian(bytes, 72, 4));
  const auto allowed = static_cast<std::int32_t>(little_endian(bytes, 76, 4));
  info.end_time = time_after(info.logon_time, allowed);
  return true;
}
