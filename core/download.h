#pragma once

// Runs an outside program found on PATH with the argument vector argv (argv[0] its name, ended
// by nullptr), never through a shell, and waits for it. Its standard input and output are in_fd
// and out_fd, or /dev/null where they are -1; its standard error goes to /dev/null, which
// would otherwise mix into the caller's screen. True when it ran and exited with status 0.
bool run_program(char* const argv[], int in_fd, int out_fd);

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
