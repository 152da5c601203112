/*
 * Searches and steps through the index in memory without touching files. The loops rely on live
 * entries standing together at the front, and a position found here is good only until the index
 * is read or changed again.
 */
#include "door/messages/message_list.h"

#include <cstring>

int live_count(const MessageBase& base) {
  int count = 0;
  while (count < base.max && base.index[count].slot != 0) ++count;
  return count;
}

bool is_live(const MessageBase& base, int position) {
  return position >= 0 && position < base.max && base.index[position].slot != 0;
}

bool is_visible(const MessageBase& base, const message_header& entry) {
  return base.may_see == nullptr || base.may_see(entry);
}

// Relies on numbers rising with position: among 3, 5 and 8, asking for 6 stops at 8.
int first_visible(const MessageBase& base, std::uint32_t number) {
  int position = 0;
  while (is_live(base, position) && base.index[position].number < number) ++position;
  while (is_live(base, position) && !is_visible(base, base.index[position])) ++position;
  return position;
}

int next_visible(const MessageBase& base, int position) {
  if (!is_live(base, position)) return position;
  int next = position + 1;
  while (is_live(base, next) && !is_visible(base, base.index[next])) ++next;
  return next;
}

int previous_visible(const MessageBase& base, int position) {
  // Entries before position are taken as live unchecked, so position must not exceed live_count.
  for (int before = position - 1; before >= 0; --before) {
    if (is_visible(base, base.index[before])) return before;
  }
  return position;
}

int free_slot(MessageBase& base) {
  std::memset(base.slot_map, 0, base.max);
  const int live = live_count(base);
  // Entries hold slot + 1, so a stored 3 marks byte 2.
  for (int i = 0; i < live; ++i) base.slot_map[base.index[i].slot - 1] = 1;
  for (int slot = 0; slot < base.max; ++slot) {
    if (base.slot_map[slot] == 0) return slot;
  }
  return -1;
}

int position_of(const MessageBase& base, std::uint32_t number) {
  for (int i = 0; is_live(base, i); ++i) {
    if (base.index[i].number == number) return i;
  }
  return -1;
}
