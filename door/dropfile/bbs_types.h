#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "door/dropfile/drop_files.h"

// The drop-file formats the door understands, and their readers.

enum class drop_format : unsigned char {
  spitfire,
  wwiv,
  gap,
  dorinfo,
  wildcat,
  pcboard14,
  pcboard,
  door32,
};

struct bbs_type {
  const char* name;
  const char* file;  // DORINFO's "?" stands for the node character
  drop_format format;
  int not_found_code;
  int short_code;
  const char* not_found_message;
  const char* short_message;
};

// The type of that name without regard to case; nullptr for an empty or unknown name.
const bbs_type* find_bbs_type(std::string_view name);
// The table of every type, for the messages of their codes.
const bbs_type* bbs_types_begin();
const bbs_type* bbs_types_end();

// The type's file name for the node; empty when the node has no DORINFO character.
std::string drop_file_name(const bbs_type& type, int node);

// Reads the facts of one drop file into info; false when the file is too short.
bool parse_drop_file(drop_format format, std::string_view bytes, std::int32_t now, bbs_info& info);

// The caller turned out to be local: no port, no line.
void make_local(bbs_info& info);

// now + seconds, clamped to a time of day the door can hold.
std::int32_t time_after(std::int32_t now, std::int64_t seconds);
