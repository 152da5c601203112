#pragma once

// The caller's line as the game sees it.

// A caller is online: guards and the remote half are active.
bool caller_online();
// Lends the caller's line to an external program (a file transfer): the line's descriptors,
// in blocking mode, for the program's standard input and output. False when no caller is
// online or the line cannot be lent; return_caller_line() takes a lent line back.
bool lend_caller_line(int& in_fd, int& out_fd);
void return_caller_line();
