#pragma once

#include <cstddef>

// The node's sysop console: a Unix socket in the game directory that a sysop's terminal
// attaches to (voidlncr -S NODE). The attached terminal sees the local screen's bytes and
// its keys are the local keyboard's. Without one the sysop is away.

// "VLNode<node>.SCK" into name; false for a node number out of range.
bool node_console_name(int node, char* name, std::size_t size);
// Listens for the node's console; a stale socket of a node that died is replaced, a live
// one or any other file of that name is left alone (the node then has no console).
void node_console_open(int node);
// Stops listening and removes the socket (at the end of the run).
void node_console_close();
// The descriptor to poll for an arriving console, or -1.
int node_console_listen_fd();
// The attached console's descriptor after taking in one that is waiting, or -1.
int node_console_fd();
// Counts every change of the attached console, so a reader can drop bytes of the last one.
unsigned node_console_generation();
// A copy of the local screen's bytes, gathered until node_console_flush (or until the
// gathering is full). Bytes the console cannot take at once are dropped, so a slow terminal
// never holds up the caller.
void node_console_write(const char* bytes, std::size_t count);
void node_console_flush();
