#pragma once

inline constexpr const char* roster_full_message = "Sorry, but the roster file is filled.";
inline constexpr const char* already_logged_in_message =
    "You are already logged in on another node.";

// Shows and logs why the caller cannot play, waits for a key and ends the door; nothing of the
// caller's has been written.
[[noreturn]] void refuse_login(const char* message);
