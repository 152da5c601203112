#pragma once

#include <cstddef>

// Game and BBS file names are written DOS style ("Help\QuickRef.hlp"); on Linux the
// backslashes become slashes and a component that is missing as written is matched
// against the directory without regard to case. The result has the same length as the
// name. False when it does not fit into size bytes.
bool resolve_dos_path(const char* name, char* resolved, std::size_t size);
