#pragma once

// The kind of file system a directory lies on, when it is one whose renames, cached reads or
// lock waits do not behave as a local disk's: "NFS", "SMB", "FUSE" and the like. nullptr for a
// local file system, or when the kind cannot be told.
const char* network_file_system(const char* directory);
