#pragma once

#include <cstddef>
#include <cstdint>

#include "core/vocabulary.h"
#include "door/door.h"

// The game's side of the shared message base: what its numbers mean.
// Makes the MESSAGES directory when missing and opens the base with the game's handlers.
void setup_message_base();

// The handlers the base asks: who a number names, a star date, and who may see or delete.
void name_of(std::int16_t number, std::int16_t kind, char* text, std::size_t size);
void format_time(std::uint32_t time, char* text, std::size_t size);
bool is_for_player(const message_header& header);
bool may_delete(const message_header& header);
