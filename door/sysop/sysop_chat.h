#pragma once

#include <cstdint>

// The split-screen chat between the sysop (bottom half) and the caller (top half); returns
// the seconds spent, which are given back to the caller's time.
std::int32_t sysop_chat(int sysop_colour, int caller_colour, int frame_colour);
// Set at the end of every chat, cleared whenever a local key is read; the flight stops its
// world clock after one.
bool chat_happened();
void set_chat_happened(bool happened);
