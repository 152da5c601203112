#pragma once

#include <cstdint>

// The split-screen chat between the sysop (bottom half) and the caller (top half); returns
// the seconds spent, which are given back to the caller's time.
std::int32_t sysop_chat(int sysop_colour, int caller_colour, int frame_colour);
// Marks whether a chat has just ended; the flight display redraws after one.
void set_chat_happened(bool happened);
