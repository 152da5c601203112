#pragma once

// Names and numbers every floor of the game shares.

// The game's message base: its file stem and the directory the stem lies in.
inline constexpr const char* message_stem = "messages\\VLMsgs";
inline constexpr const char* message_directory = "MESSAGES";
