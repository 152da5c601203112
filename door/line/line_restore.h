#pragma once

// The door changes modes of descriptors it shares with the BBS (raw mode, non-blocking
// flags); they are put back when the line closes and on every other way out.

// Saves the descriptor's file status flags and, for a terminal, its mode; a descriptor
// already saved keeps its first state.
void remember_fd_state(int fd);
// Puts one descriptor back as it was saved and forgets it.
void restore_fd_state(int fd);
// Puts every saved descriptor back; async-signal-safe, and run at exit.
void restore_all_fd_states();

// Sets or clears O_NONBLOCK on the descriptor's open file description.
void set_fd_nonblocking(int fd, bool on);
