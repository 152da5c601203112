#pragma once

#include <cstddef>

// The node's sysop console: a Unix socket in the game directory that a sysop's terminal
// attaches to (voidlncr -S NODE). The attached terminal sees the local screen's bytes and
// its keys are the local keyboard's. Without one the sysop is away.
//
// A terminal that connects first sends attach_request; the node answers with one byte,
// attach_accepted (then the whole screen as it stands and everything after it) or
// attach_refused_busy when another console is attached. A connection that sends anything else,
// or nothing, is closed without a word: a starting node that probes the socket is no console.
inline constexpr char attach_request[] = "attach\n";
inline constexpr char attach_accepted = 'A';
inline constexpr char attach_refused_busy = 'B';

// The socket's name for the node from the game's pattern ("%d" for the node) into name; false
// for a node number out of range or a pattern that does not give a name.
bool node_console_name(const char* pattern, int node, char* name, std::size_t size);
// Listens for the node's console; a stale socket of a node that died is replaced, a live
// one or any other file of that name is left alone (the node then has no console).
void node_console_open(const char* pattern, int node);
// Stops listening and removes the socket (at the end of the run).
void node_console_close();
// The descriptor to poll for an arriving console, or -1.
int node_console_listen_fd();
// Takes in a console that knocks; called when a poll finds the listening socket readable.
void node_console_accept();
// The attached console's descriptor, or -1.
int node_console_fd();
// Counts every change of the attached console and the end of listening, so a reader can drop
// bytes of the last console and a wait knows its descriptors are other files now.
unsigned node_console_generation();
// A copy of the local screen's bytes, gathered until node_console_flush (or until the
// gathering is full). Bytes the console cannot take at once are dropped, so a slow terminal
// never holds up the caller.
void node_console_write(const char* bytes, std::size_t count);
void node_console_flush();
