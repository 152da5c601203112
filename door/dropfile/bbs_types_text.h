#pragma once

#include <cstdint>
#include <string_view>

#include "door/dropfile/bbs_types.h"

// The reader of the text drop files (every format but PCBOARD.SYS), behind parse_drop_file.
bool parse_text_drop_file(drop_format format, std::string_view bytes, std::int32_t now,
                          bbs_info& info);
