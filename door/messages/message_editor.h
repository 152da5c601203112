#pragma once

#include <cstddef>

#include "door/messages/message_base.h"

// The full-screen text editor for messages and the bulletin: a window onto a text of 80-byte
// lines, driven by control keys.

struct editor_layout {
  int first_row = 3;  // of the text window
  int height = 17;
  const char* end_marker = "END OF MESSAGE";
  // A bulletin shows its title on the top row; a message (title nullptr) its addressee and
  // sender.
  const char* title = nullptr;
  char to_name[81] = "";
  char from_name[81] = "";
  int frame_colour = 3;
  int notice_colour = 14;
  int text_colour = 7;
};

editor_layout message_layout(const MessageBase& base, const message_header& header);
editor_layout bulletin_layout(const char* title, int frame_colour, int text_colour);

// Edits text in place: true when the writer leaves with Ctrl-Z (save), false with Ctrl-A.
bool edit_text(char* text, std::size_t size, const editor_layout& layout);
