#pragma once

#include <string>
#include <vector>

// A listing of one page in the page window of the given kind: the command row cleared, the
// lines, the rest of the window blanked, then the prompt for the Enter that ends it (or the
// page stays, with sticky popups). Lines past the window's last row start again at the top.
void show_listing(int kind, const std::vector<std::string>& lines);

// Clears the command row, where the listings' prompts go, unless nothing stands there.
void clear_command_row();
// The command row cleared and the cursor at its start, for what is written there next.
void begin_on_command_row();
