#pragma once

// voidlncr -S NODE: the sysop's terminal becomes the node's console until the node ends or
// the sysop presses Ctrl-]. Returns the program's exit status.
int attach_node_console(const char* node_text);
