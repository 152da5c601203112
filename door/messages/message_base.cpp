/*
 * Keeps one message base current for the program and stores, counts and purges messages in it.
 * message_base_init has to come first: it allocates missing buffers, registers the base and opens
 * it, and the later operations fetch it through current_message_base, which raises a fatal error
 * if there is none. A new message is composed in the base's text buffer, then given a slot and a
 * number inside change_message_index, which also wraps purging.
 */
#include "door/messages/message_base.h"

#include <cstdlib>
#include <cstring>

#include "door/entry.h"
#include "door/input/clock.h"
#include "door/messages/message_editor.h"
#include "door/messages/message_files.h"
#include "door/messages/message_list.h"
#include "door/screen/output.h"

namespace {

constexpr const char* no_memory = "Error: Could not allocate enough memory for message base";

struct base_registry {
  MessageBase* current = nullptr;
  // What message_base_init allocated, so that only that is freed.
  void* owned[3] = {};
};

base_registry& registry() {
  static base_registry state;
  return state;
}

template <class T>
void allocate_missing(T*& field, std::size_t count, void*& owned) {
  // A buffer the base already has is kept and not recorded as owned, so message_base_free leaves
  // it alone.
  if (field != nullptr) return;
  field = static_cast<T*>(std::calloc(count, sizeof(T)));
  if (field == nullptr) fatal_error(no_memory);
  owned = field;
}

template <class T>
void free_owned(T*& field, void*& owned) {
  // Frees only while the field still points to the recorded block. Both pointers are cleared
  // afterwards, so a second call does nothing and a later init allocates afresh.
  if (owned == nullptr || static_cast<void*>(field) != owned) return;
  std::free(owned);
  owned = nullptr;
  field = nullptr;
}

// Makes room while live entries fill the base or no slot is free: the oldest goes. The new text
// takes a slot the stored index leaves free too, so that it overwrites no listed message's text
// before the new index is stored.
int make_room(MessageBase& base) {
  int slot = free_slot(base);
  // With max 100, entries go until 98 are left, so the new one makes 99 and one index entry stays
  // unused. The is_live test ends the loop once the base is empty.
  while ((slot < 0 || live_count(base) >= base.max - 1) && is_live(base, 0)) {
    delete_message_at(base, 0);
    if (slot < 0) slot = free_slot(base);
  }
  return slot;
}

// A kind of -1 matches the id as receiver or sender, whatever the kinds. An id of -1 matches by
// the receiver's kind alone. Otherwise id and kind must fit on the same side: a message to id 5 of
// kind 2 from id 7 of kind 1 does not match id 5 with kind 1.
bool addressee_matches(const message_header& entry, int id, int kind) {
  if (kind == -1) return entry.to == id || entry.from == id;
  if (id == -1) return entry.to_kind == kind;
  return (entry.to == id && entry.to_kind == kind) || (entry.from == id && entry.from_kind == kind);
}

// The editor between addressing and storing; false when the writer gives up.
bool compose_text(MessageBase& base, message_header& header) {
  clear_screen();
  move_cursor(0, 0);
  clear_message_text();
  // A receiver of -1 is still open, so the base's compose callback has to approve the message
  // first; without a callback the message is given up.
  if (header.to == -1 && (base.compose == nullptr || !base.compose(header, false))) return false;
  if (!edit_text(base.text, base.text_size, message_layout(base, header))) return false;
  clear_screen();
  char notice[64];
  std::snprintf(notice, sizeof notice, "%sYour message is being saved.",
                colour_code(base.bright_colour));
  print_centered(notice, 10);
  return true;
}

}  // namespace

void message_base_init(MessageBase& base) {
  // With max 1 the limit in make_room would be 0, and even an empty base would count as full.
  if (base.max < 2 || base.text_size < 2) fatal_error(no_memory);
  base_registry& state = registry();
  allocate_missing(base.index, base.max, state.owned[0]);
  allocate_missing(base.text, base.text_size, state.owned[1]);
  allocate_missing(base.slot_map, base.max, state.owned[2]);
  state.current = &base;
  open_message_base(base);
}

void message_base_free(MessageBase& base) {
  base_registry& state = registry();
  free_owned(base.index, state.owned[0]);
  free_owned(base.text, state.owned[1]);
  free_owned(base.slot_map, state.owned[2]);
  // If another base was registered in the meantime, it stays current.
  if (state.current == &base) state.current = nullptr;
}

MessageBase* message_base() { return registry().current; }

MessageBase& current_message_base() {
  MessageBase* base = registry().current;
  if (base == nullptr) fatal_error("Error opening message base: File not found");
  return *base;
}

int count_messages(std::uint32_t first_number, int id, int kind) {
  MessageBase& base = current_message_base();
  open_message_base(base);
  int count = 0;
  for (int i = first_visible(base, first_number); is_live(base, i); ++i) {
    const message_header& entry = base.index[i];
    // Here -1 lifts the test on id or kind, and only the receiver is looked at; addressee_matches
    // also considers the sender.
    if ((id == -1 || entry.to == id) && (kind == -1 || entry.to_kind == kind)) ++count;
  }
  return count;
}

int clear_message_text() {
  MessageBase& base = current_message_base();
  std::memset(base.text, ' ', base.text_size);
  return 0;
}

// Returns the full length of text even when a negative line stores nothing or the buffer's end
// cuts it off. Text longer than a line runs on into the next, and no terminator is written.
int set_message_line(int line, const char* text) {
  MessageBase& base = current_message_base();
  const std::size_t length = std::strlen(text);
  if (line < 0) return static_cast<int>(length);
  const std::size_t start = static_cast<std::size_t>(line) * message_line_width;
  for (std::size_t i = 0; i < length && start + i < base.text_size; ++i) {
    base.text[start + i] = text[i];
  }
  return static_cast<int>(length);
}

int write_message(bool interactive, const message_header& header) {
  MessageBase& base = current_message_base();
  message_header entry = header;
  if (interactive && !compose_text(base, entry)) return 0;
  // Taken after editing, so sent holds the time of saving and not the time the writer began.
  const auto now = static_cast<std::uint32_t>(door_clock().wall_time());
  change_message_index(base, [&] {
    const int slot = make_room(base);
    entry.number = base.next_number++;
    entry.sent = now;
    entry.read = 0;
    // Stored one higher than the slot itself: slot 0 becomes 1.
    entry.slot = static_cast<std::uint16_t>(slot + 1);
    store_message_text(base, slot);
    // The position just behind the last live entry. Appending keeps the oldest message at index 0,
    // where make_room deletes.
    base.index[live_count(base)] = entry;
  });
  return 1;
}

void purge_messages(int id, int kind) {
  MessageBase& base = current_message_base();
  change_message_index(base, [&] {
    for (int i = 0; is_live(base, i);) {
      if (addressee_matches(base.index[i], id, kind)) {
        // i stays put, because the next entry to check has moved into this position.
        delete_message_at(base, i);
      } else {
        ++i;
      }
    }
  });
}
