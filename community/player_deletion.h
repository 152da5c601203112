#pragma once

#include <cstdint>

// Deletes the player of slot: his team's messages when he leads it, the messages to and from
// him as a Captain, his place on the team (disbanding it, with its notices), his slot and his
// colonies, which become fresh colonies.
void delete_player(std::int16_t slot);
