/*
 * Keeps a message base on disk as one index file and one text file per slot, and ends the door on
 * failures it cannot pass over. An index change opens a replacement file, which serves as the
 * lock, and reads the current index under it; the caller then alters the entries in memory, and
 * the commit encodes them and closes the replacement. Texts of dropped messages go afterwards,
 * under a second lock. Reading and committing share one process-wide buffer for the encoded index.
 */
#include "door/messages/message_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "door/door_state.h"
#include "door/entry.h"
#include "door/files/file_utils.h"
#include "door/messages/message_index.h"
#include "door/messages/message_list.h"

namespace {

// Takes the place of a slot number to select the .idx file; real slots start at 0.
constexpr int index_file = -1;
// Another node holds the index only for the moment of one change, but under load a node can
// lose the race for the lock several times in a row; giving up would lose its change.
constexpr int index_lock_rounds = 20;

[[noreturn]] void fail(const char* format, int status) {
  char message[160];
  std::snprintf(message, sizeof message, format, file_error_text(status));
  fatal_error(message);
}

// "%s.idx" for the index file, "%s.%d" for a slot's text file.
bool file_name(const MessageBase& base, int slot, char* path, std::size_t size) {
  const int length = slot == index_file ? std::snprintf(path, size, "%s.idx", base.stem)
                                        : std::snprintf(path, size, "%s.%d", base.stem, slot);
  // A name cut short by the buffer counts as a failure, since it would point to a different file.
  return length > 0 && static_cast<std::size_t>(length) < size;
}

int open_base_file(SharedFile& file, const MessageBase& base, int slot, open_mode mode,
                   bool create) {
  char path[shared_path_size];
  if (!file_name(base, slot, path, sizeof path) || !set_shared_file_path(file, path)) {
    return file_failed;
  }
  return open_shared_file(file, mode, true, create);
}

// Closes a replacement before any verdict, so a failed write leaves the old file in place.
void end_replacement(SharedFile& file, int transfer, const char* failure) {
  // The close has to be the left operand: with the order turned round, a failed transfer would
  // make || skip it.
  if (close_shared_file(file) != file_ok || transfer != transfer_ok) fatal_error(failure);
}

// Room for the bytes of one index file, kept for the whole run.
std::uint8_t* index_bytes(std::size_t size) {
  std::unique_ptr<std::uint8_t[]>& bytes = door_state_of_process().index_bytes;
  std::size_t& capacity = door_state_of_process().index_capacity;
  // The buffer grows but never shrinks. Growing drops the old contents and leaves pointers handed
  // out earlier dangling.
  if (size > capacity) {
    bytes.reset(new (std::nothrow) std::uint8_t[size]);
    capacity = bytes ? size : 0;
    if (!bytes) fatal_error("Error: Could not allocate enough memory for message base");
  }
  return bytes.get();
}

// An index written for a smaller base holds fewer entries; the missing ones are unused.
int read_index(MessageBase& base) {
  SharedFile file;
  const int status = open_base_file(file, base, index_file, open_mode::read, false);
  // A missing file is the one failure handed back, because the callers start an empty base from
  // it.
  if (status == file_not_found) return status;
  if (status != file_ok) fail("Error opening message base: %s", status);
  const std::size_t size = message_index_size(base.max);
  std::uint8_t* bytes = index_bytes(size);
  const std::int64_t read = read_shared_bytes(file, bytes, size);
  close_shared_file(file);
  const std::size_t got = read > 0 ? static_cast<std::size_t>(read) : 0;
  if (read < 0 || !message_index_complete(bytes, got, base.max)) {
    fatal_error("Error: Could not read message index file");
  }
  // The buffer is reused, so without this the bytes of an earlier read could be decoded as
  // entries.
  if (got < size) std::memset(bytes + got, 0, size - got);
  decode_message_index(bytes, size, base.max, base.index, base.next_number);
  return file_ok;
}

}  // namespace

void open_message_base(MessageBase& base) {
  if (read_index(base) != file_not_found) return;
  // An empty change creates the file. It reads the index again under the lock, so entries another
  // node stored in the meantime survive.
  change_message_index(base, [] {});
  if (read_index(base) == file_not_found) fail("Error opening message base: %s", file_not_found);
}

void begin_index_change(MessageBase& base, SharedFile& index_file_handle) {
  int status = file_locked;
  for (int round = 0; round < index_lock_rounds && status == file_locked; ++round) {
    status = open_base_file(index_file_handle, base, index_file, open_mode::replace, true);
  }
  if (status != file_ok) fail("Error storing message index: %s", status);
  if (read_index(base) == file_not_found) {
    // The memory may still hold entries from an earlier read, so a missing file has to clear them.
    std::memset(static_cast<void*>(base.index), 0, sizeof(message_header) * base.max);
    base.next_number = 0;
  }
}

void commit_index_change(MessageBase& base, SharedFile& index_file_handle) {
  const std::size_t size = message_index_size(base.max);
  std::uint8_t* bytes = index_bytes(size);
  encode_message_index(base.index, base.max, base.next_number, bytes);
  end_replacement(index_file_handle, write_shared_block(index_file_handle, 0, bytes, size),
                  "Error: Could not write to message index file");
}

void load_message_text(MessageBase& base, int slot) {
  // Clears the whole buffer, so that a short file is followed by NULs and not by the previous
  // message.
  std::memset(base.text, 0, base.text_size);
  SharedFile file;
  const int status = open_base_file(file, base, slot, open_mode::read, false);
  if (status == file_not_found) return;
  if (status != file_ok) fail("Error loading message: %s", status);
  const bool failed = read_shared_bytes(file, base.text, base.text_size) < 0;
  close_shared_file(file);
  if (failed) fatal_error("Error: Could not read message file");
}

void store_message_text(MessageBase& base, int slot) {
  const std::size_t length = tidy_text(base.text, base.text_size);
  SharedFile file;
  const int status = open_base_file(file, base, slot, open_mode::replace, true);
  if (status != file_ok) fail("Error storing message: %s", status);
  end_replacement(file, write_shared_block(file, 0, base.text, length),
                  "Error: Could not write to message file");
}

void delete_message_at(MessageBase& base, int position) {
  // Closes the gap, because live_slots stops at the first entry that is not live. With max 4 and
  // position 0, entries 1 and 2 move to 0 and 1, and entry 2 is emptied; entry 3 is not touched.
  for (int i = position; i + 2 < base.max; ++i) base.index[i] = base.index[i + 1];
  base.index[base.max - 2] = message_header{};
}

std::vector<int> live_slots(const MessageBase& base) {
  std::vector<int> slots;
  // An index entry holds its slot plus one, while the file names count from 0.
  for (int i = 0; is_live(base, i); ++i) slots.push_back(base.index[i].slot - 1);
  return slots;
}

namespace {

std::vector<int> not_in(const std::vector<int>& slots, const std::vector<int>& live) {
  std::vector<int> missing;
  for (const int slot : slots) {
    if (std::find(live.begin(), live.end(), slot) == live.end()) missing.push_back(slot);
  }
  return missing;
}

}  // namespace

void remove_dropped_texts(MessageBase& base, const std::vector<int>& before) {
  // If slots 0, 1 and 2 were live before and 0 and 2 are now, slot 1 is dropped.
  const std::vector<int> dropped = not_in(before, live_slots(base));
  if (dropped.empty()) return;
  // Under the writers' lock again, so that a slot another node took meanwhile keeps its text; a
  // text left behind is harmless, as the next message stored in that slot replaces it.
  SharedFile lock;
  if (open_base_file(lock, base, index_file, open_mode::update, false) != file_ok) return;
  // This also refreshes base.index, which may then show changes other nodes made since the commit.
  if (read_index(base) == file_ok) {
    for (const int slot : not_in(dropped, live_slots(base))) {
      char path[shared_path_size];
      if (file_name(base, slot, path, sizeof path)) remove_file(path, false);
    }
  }
  close_shared_file(lock);
}

std::size_t tidy_text(char* text, std::size_t size) {
  const auto blank = [](char c) { return c == ' ' || c == '\0'; };
  std::size_t last_line = 0;
  for (std::size_t start = 0; start < size; start += message_line_width) {
    last_line = start;
    std::size_t i = std::min(start + message_line_width, size) - 1;
    // Stops before the line's first byte, so a blank line between two others keeps one blank. With
    // "a", a blank line and "b" the length comes to 161.
    for (; i > start && blank(text[i]); --i) text[i] = '\0';
  }
  for (std::size_t start = last_line;; start -= message_line_width) {
    const std::size_t end = std::min(start + message_line_width, size);
    const bool empty_line = blank(text[start]) && std::all_of(text + start + 1, text + end,
                                                              [](char c) { return c == '\0'; });
    if (!empty_line) break;
    text[start] = '\0';
    // start is unsigned, so stepping back from 0 would wrap round.
    if (start == 0) break;
  }
  std::size_t length = size;
  while (length > 0 && blank(text[length - 1])) --length;
  // A blank text gives 2 and "Hi there" gives 8; the outer min keeps the result within a buffer of
  // a single byte.
  return std::min(std::max<std::size_t>(length, 2), size);
}
