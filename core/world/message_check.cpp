#include <bitset>
#include <cstdio>

#include "core/vocabulary.h"
#include "core/world/world_file_bytes.h"
#include "core/world/world_image.h"
#include "door/door.h"

namespace {

// Serves only as the label in findings; the file itself is opened by the name built from
// message_stem.
constexpr const char* index_label = "MESSAGES/VLMsgs.idx";

void check_text_file(const message_header& entry, world_findings& findings) {
  char name[64];
  // Slots count from 1 but text files from 0, so slot 1 has its text in VLMsgs.0.
  std::snprintf(name, sizeof name, "%s.%u", message_stem, entry.slot - 1U);
  if (!read_world_file(name).present) {
    findings.add(index_label, "message %u: its text file VLMsgs.%u is missing", entry.number,
                 entry.slot - 1U);
  }
}

// Nodes change the base while the check runs, and a deletion removes a text before it stores
// the index without it. Held as its writers hold it, as the backup holds it, the index and its
// texts stand still for the check; an index that cannot be held so (a copy that may not be
// written) is read as it lies.
class held_index {
 public:
  explicit held_index(const char* name) {
    held_ = set_shared_file_path(file_, name) &&
            open_shared_file(file_, open_mode::update, true, false) == file_ok;
  }
  ~held_index() {
    if (held_) close_shared_file(file_);
  }
  held_index(const held_index&) = delete;
  held_index& operator=(const held_index&) = delete;

 private:
  SharedFile file_;
  bool held_ = false;
};

}  // namespace

void check_message_base(const game_settings& s, world_findings& findings) {
  char name[64];
  std::snprintf(name, sizeof name, "%s.idx", message_stem);
  const held_index still(name);
  const world_file index = read_world_file(name);
  // A base without an index is an empty one; the game makes the file when it first runs.
  if (!index.present) return;
  const auto max = static_cast<std::size_t>(s.max_messages);
  if (!message_index_complete(index.bytes.data(), index.bytes.size(), max)) {
    findings.add(index_label, "is cut short: %ju bytes", index.size);
    return;
  }
  std::bitset<65536> slot_taken;
  for (std::size_t at = message_index_prefix;
       at + message_header_size <= index.bytes.size() && at < message_index_size(max - 1);
       at += message_header_size) {
    const message_header entry = decode_message_header(index.bytes.data() + at);
    if (entry.slot == 0) break;
    if (entry.slot > max || slot_taken[entry.slot - 1U]) {
      findings.add(index_label, "message %u names the text slot %u, taken or out of range",
                   entry.number, entry.slot);
      continue;
    }
    slot_taken[entry.slot - 1U] = true;
    check_text_file(entry, findings);
  }
}
