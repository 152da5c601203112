#pragma once

#include <cstdint>

#include "door/messages/message_base.h"

// Walking the in-memory index: live entries stand together at the front in the order they
// were stored; the first unused entry ends the list.

int live_count(const MessageBase& base);
bool is_live(const MessageBase& base, int position);
// Whether the current player may see the entry (every entry without a may-see handler).
bool is_visible(const MessageBase& base, const message_header& entry);
// The first entry numbered at least number, then on past those the player may not see; the
// unused entry that ends the list when there is none.
int first_visible(const MessageBase& base, std::uint32_t number);
// The next entry after position the player may see, or the end of the list; the end stays.
int next_visible(const MessageBase& base, int position);
// The nearest visible entry before position, or position itself when there is none.
int previous_visible(const MessageBase& base, int position);
// The first slot (0 to max - 1) no live entry uses, or -1.
int free_slot(MessageBase& base);
// The position of the live entry with this number, or -1.
int position_of(const MessageBase& base, std::uint32_t number);
