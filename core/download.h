#pragma once

// Sends a file to the caller with ZModem: runs the sz program of lrzsz (found on PATH) with
// in_fd and out_fd as its standard input and output and waits for it. True when it ran and
// exited with status 0.
bool send_file_with_zmodem(const char* path, int in_fd, int out_fd);

// The same over the caller's line, which the door lends to sz for the transfer.
bool send_file_to_caller(const char* path);

// Downloads are offered when the sysop allows them and a caller's line can carry them.
bool download_offered();

// Asks, then sends the full documentation archive (FULL_DOC_FILE) to the caller; a failed
// transfer is logged.
void download_documentation();
