/*
 * Gives the fuzzer's bytes to parse_drop_file once for each registered type and then to
 * parse_timeoff_file, with a new bbs_info each time and noon, 43200 seconds, as the time.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "door/dropfile/bbs_types.h"
#include "door/dropfile/bbs_types_timeoff.h"

// Every drop-file reader and the TIMEOFF file over the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const bbs_type* type = bbs_types_begin(); type != bbs_types_end(); ++type) {
    bbs_info info;
    info.port = 1;
    parse_drop_file(type->format, bytes, 43200, info);
    // Whatever the bytes hold, the name must keep its final NUL; the trap makes a breach end the
    // run.
    if (info.login_name[31] != '\0') __builtin_trap();
  }
  bbs_info info;
  std::int64_t record = 0;
  std::string names_dir;
  parse_timeoff_file(bytes, 43200, info, record, names_dir);
  return 0;
}
