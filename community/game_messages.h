#pragma once

#include <cstdint>

#include "core/vocabulary.h"

// What the numbers of a message header mean to the game, and the messages it writes itself.

// Stores a message of one or two lines from one Captain to another without the editor.
void send_captain_message(std::int16_t to, std::int16_t from, std::int16_t type,
                          const char* first_line, const char* second_line = nullptr);

// The offer of a place on the leader's team, as the leader's menu and the answer to a join
// request both send it.
void send_team_offer(std::int16_t to, std::int16_t leader);
