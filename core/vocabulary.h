#pragma once

#include <cstdint>

// Names and numbers every floor of the game shares.

// A colony's owner when it is no player's slot.
inline constexpr std::int16_t owner_nobody = -1;
inline constexpr std::int16_t owner_independent = -2;
inline constexpr std::int16_t owner_imperial = -3;

// Who may use a colony's port, when it is not the members of one team (the team's number).
inline constexpr std::int16_t port_open_to_all = -2;
inline constexpr std::int16_t port_owner_only = -1;

// The addressee and sender kinds of a message header.
inline constexpr std::int16_t kind_captain = 0;
inline constexpr std::int16_t kind_all = 1;
inline constexpr std::int16_t kind_team = 2;
inline constexpr std::int16_t kind_hyperwave_channels = 3;
inline constexpr std::int16_t kind_bank = 4;

// Message types (the header's special field).
inline constexpr std::int16_t message_plain = 0;
inline constexpr std::int16_t message_join_request = 1;
inline constexpr std::int16_t message_team_offer = 2;

// The game's message base: its file stem and the directory the stem lies in.
inline constexpr const char* message_stem = "messages\\VLMsgs";
inline constexpr const char* message_directory = "MESSAGES";
