#pragma once

// voidlncr -S NODE: the sysop's terminal becomes the node's console until the node ends or
// the sysop presses Ctrl-]; the socket's name comes from the game's pattern ("%d" for the
// node). Returns the program's exit status: 1 when the node cannot be reached, is not this
// program's, or has a console already.
int attach_node_console(const char* socket_pattern, const char* node_text);
