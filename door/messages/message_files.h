#pragma once

#include <cstddef>
#include <vector>

#include "door/files/shared_file.h"
#include "door/messages/message_base.h"

// The message base's files. Every failure here ends the door with its own message.

// The base given to message_base_init; using the base before that ends the door.
MessageBase& current_message_base();

// Refreshes the in-memory index from the index file; a missing file becomes an empty base.
void open_message_base(MessageBase& base);

// Re-reads the index under the index file's writer lock, lets change alter the in-memory
// copy and stores it before the lock is let go, so that no other node's change in between is
// lost. The file is replaced as a whole: other nodes read the old index until the new one is
// complete. The texts of the messages the change drops go only once the index without them is
// stored, so that a node killed on the way leaves every listed message its text.
void begin_index_change(MessageBase& base, SharedFile& index_file);
void commit_index_change(MessageBase& base, SharedFile& index_file);
std::vector<int> live_slots(const MessageBase& base);
// Removes the text files of the slots in before that no live entry uses now.
void remove_dropped_texts(MessageBase& base, const std::vector<int>& before);
template <class Change>
void change_message_index(MessageBase& base, Change change) {
  SharedFile index_file;
  begin_index_change(base, index_file);
  const std::vector<int> before = live_slots(base);
  change();
  commit_index_change(base, index_file);
  remove_dropped_texts(base, before);
}

// The text of slot (0 to max - 1) into the text buffer; a file that is gone gives no text.
void load_message_text(MessageBase& base, int slot);
// Tidies the text buffer and stores it as slot's text file.
void store_message_text(MessageBase& base, int slot);
// Deletes the entry at position, moving the following entries forward; inside a change of the
// index, whose end removes its text file.
void delete_message_at(MessageBase& base, int position);

// Turns blanks at the end of each 80-byte line into NULs (keeping each line's first byte) and
// empties the blank lines at the end; returns the length to store: up to the last byte that
// is neither blank nor NUL, at least two bytes.
std::size_t tidy_text(char* text, std::size_t size);
