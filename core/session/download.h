#pragma once

// Sends a file to the caller with ZModem: runs the sz program of lrzsz (found on PATH) with
// in_fd and out_fd as its standard input and output and waits for it. True when it ran and
// exited with status 0.
bool send_file_with_zmodem(const char* path, int in_fd, int out_fd);
