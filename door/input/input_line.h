#pragma once

// Keyboard line editing: one line typed by the caller or at the console.

// Edited input of one line into buffer (room for max_length + 1): backspace edits, Enter on
// nothing takes default_text (or is ignored when it is empty), trailing blanks go.
void input_line(char* buffer, int max_length, bool echo, const char* default_text, bool capitalise);
