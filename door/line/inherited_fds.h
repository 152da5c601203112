#pragma once

// Descriptors the door was started with beyond its standard input, output and error.
//
// Whoever starts a door often leaves its own descriptors open across the exec (a BBS its
// listening sockets, the caller's TCP socket, its node files and pipes). Everything the door
// opens itself is close-on-exec, so a descriptor above 2 without that flag came from outside.

// Closes every descriptor above 2 that is not close-on-exec, except keep (the caller's line
// handed over by number; -1 for none).
void close_inherited_descriptors(int keep);
