#pragma once

#include <string>

// The warning for a game directory on a network or FUSE file system, naming it; empty on a
// local disk.
std::string network_directory_warning();
// Logs that warning, once for this start, when there is one.
void log_network_directory_warning();
