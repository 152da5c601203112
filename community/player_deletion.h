#pragma once

#include <cstdint>

// Deletes the player of slot: his team's messages when he leads it, his place on the team
// (disbanding it, with its notices), the messages to and from him, his slot and his colonies,
// which become fresh colonies.
void delete_player(std::int16_t slot);
