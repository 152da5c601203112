#pragma once

#include "core/vocabulary.h"
#include "door/door.h"

// The game's side of the shared message base: what its numbers mean.
// Makes the MESSAGES directory when missing and opens the base with the game's handlers.
void setup_message_base();

// The handlers the base asks: who a number names, a star date, and who may see or delete.
const char* name_of(std::int16_t number, std::int16_t kind);
const char* format_time(std::uint32_t time);
bool is_for_player(const message_header& header);
bool may_delete(const message_header& header);
