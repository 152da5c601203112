/*
 * Loads a bulletin into a blank-padded buffer, lets the user edit it and writes it back behind a
 * fresh time stamp. edit_bulletin owns the buffer and calls read_bulletin before the editor and
 * save_bulletin after it, the latter only when the editor returns true. Reading and writing share
 * one layout, the stamp and then exactly size bytes of text, so both must change together.
 */
#include "door/messages/bulletin.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "door/entry.h"
#include "door/files/byte_io.h"
#include "door/files/shared_file.h"
#include "door/input/clock.h"
#include "door/messages/message_editor.h"
#include "door/messages/message_files.h"
#include "door/screen/output.h"

namespace {

constexpr std::size_t time_size = 4;

int save_bulletin(const char* path, char* text, std::size_t size, int frame_colour) {
  clear_screen();
  char notice[64];
  std::snprintf(notice, sizeof notice, "%sThe bulletin is being saved.", colour_code(frame_colour));
  print_centered(notice, 10);
  tidy_text(text, size);
  const auto now = static_cast<std::uint32_t>(door_clock().wall_time());
  std::uint8_t stamp[time_size];
  byte_writer(stamp).u32(now);
  SharedFile file;
  const int status = set_shared_file_path(file, path)
                         ? open_shared_file(file, open_mode::replace, true, true)
                         : file_failed;
  if (status != file_ok) {
    char message[160];
    std::snprintf(message, sizeof message, "Error during bulletin write: %s",
                  file_error_text(status));
    fatal_error(message);
  }
  // The text goes right behind the stamp, at byte 4, and is not tried when the stamp fails.
  const bool written = write_shared_block(file, 0, stamp, time_size) == transfer_ok &&
                       write_shared_block(file, time_size, text, size) == transfer_ok;
  // Closed before any verdict, so a failed save leaves the old bulletin in place.
  if (close_shared_file(file) != file_ok || !written) {
    fatal_error("Error: Could not write to bulletin file.");
  }
  return 0;
}

}  // namespace

bool read_bulletin(const char* path, char* text, std::size_t size, std::uint32_t& saved_time) {
  SharedFile file;
  if (!set_shared_file_path(file, path) ||
      open_shared_file(file, open_mode::read, true, false) != file_ok) {
    return false;
  }
  std::uint8_t stamp[time_size];
  // A short file may already have overwritten part of text by the time this is false; saved_time
  // is set only after a complete read.
  const bool complete =
      read_shared_bytes(file, stamp, time_size) == static_cast<std::int64_t>(time_size) &&
      read_shared_bytes(file, text, size) == static_cast<std::int64_t>(size);
  close_shared_file(file);
  if (!complete) return false;
  saved_time = byte_reader(stamp).u32();
  return true;
}

int edit_bulletin(const char* path, int text_size, const char* title, int frame_colour,
                  [[maybe_unused]] int unused_colour, int text_colour) {
  // A negative size counts as 0. For 20 lines, 1600 bytes of text, 1601 are allocated and the file
  // takes 1604; the extra zero byte stays behind the text as its end.
  const auto size = static_cast<std::size_t>(std::max(text_size, 0));
  char* text = static_cast<char*>(std::calloc(size + 1, 1));
  if (text == nullptr) fatal_error("Could not allocate enough memory for the bulletin.");
  std::uint32_t saved_time = 0;
  if (read_bulletin(path, text, size, saved_time)) {
    // Stored NULs become blanks, so the editor gets a full area of characters; the closing NUL at
    // text[size] lies outside the range.
    std::replace(text, text + size, '\0', ' ');
  } else {
    // Also wipes whatever a short file left in the buffer.
    std::memset(text, ' ', size);
  }
  int result = 0;
  if (edit_text(text, size, bulletin_layout(title, frame_colour, text_colour))) {
    result = save_bulletin(path, text, size, frame_colour);
  }
  std::free(text);
  return result;
}
