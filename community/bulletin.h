#pragma once

#include <cstddef>

// The bulletin's file and its size: 100 lines in 80-byte fields.
inline constexpr const char* bulletin_file = "VLSysop.BUL";
inline constexpr std::size_t bulletin_size = 8000;

// The sysop's opening bulletin, "VLSysop.BUL". With only_if_new (at login) it is shown only
// when it was saved on or after the player's last call.
void show_bulletin(bool only_if_new);
