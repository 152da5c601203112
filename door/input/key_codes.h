#pragma once

// The codes of the keys the door and the game act on, as get_key returns them.
inline constexpr int key_backspace = 8;
inline constexpr int key_tab = 9;
inline constexpr int key_line_feed = 10;
inline constexpr int key_enter = 13;
inline constexpr int key_escape = 27;
inline constexpr int key_delete = 127;

// The code of Ctrl with a capital letter: key_ctrl('L') is 12.
constexpr int key_ctrl(char letter) { return letter - '@'; }

// Callers' terminals send Enter as CR; a local terminal may send LF.
constexpr bool is_enter(int key) { return key == key_enter || key == key_line_feed; }
