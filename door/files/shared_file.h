#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Files every node opens at once. Readers (read) let everyone else read and write; writers
// (update and replace) keep other writers out for as long as they hold the file open. A file
// opened to replace it is replaced as a whole: the writer fills a new file that is renamed over
// the old one at close, so a reader never sees it short. Record transfers go through
// read_shared_block and write_shared_block, which lock the bytes they move, so a reader
// never sees a record half written.

inline constexpr int file_ok = 0;
inline constexpr int file_exists = -1;
inline constexpr int file_no_handles = -2;
inline constexpr int file_not_found = -3;
inline constexpr int file_no_stream = -4;
inline constexpr int file_locked = -5;
// Any other refusal of the system, and a failed commit at close.
inline constexpr int file_failed = -6;

// How a file is opened: read, read and write in place, or replace as a whole.
enum class open_mode : std::int16_t { read = 0, update = 1, replace = 3 };

// Results of a block transfer.
inline constexpr int transfer_ok = 0;
inline constexpr int transfer_bad_position = 1;
inline constexpr int transfer_short = 2;

// What the door keeps of one open file; the game holds it only inside a SharedFile.
struct shared_file_fields {
  char path[128] = "";  // as the caller named it (set_shared_file_path bounds it)
  int handle = -1;
  std::FILE* stream = nullptr;
  // 0 closed, the open_mode's number + 1 open, -1 while opening.
  std::int16_t state = 0;
  std::int16_t binary = 0;
  // The name as found on disk, the descriptor that holds the writer's lock on the file being
  // replaced, and the new file's name until it is renamed into place.
  char resolved[128] = "";
  int lock_handle = -1;
  char replacement[160] = "";
  bool record_writer = false;
  bool durable = true;
  // The last range hold_shared_range took.
  std::int64_t held_offset = 0;
  std::int64_t held_length = 0;
};

// One file as the game sees it: named, opened, read and written only through the calls below.
class SharedFile {
 private:
  friend struct shared_file_access;
  shared_file_fields fields_;
};

// The longest name a file may have, with its NUL.
inline constexpr std::size_t shared_path_size = sizeof shared_file_fields::path;

// False (path left empty) when the name does not fit.
bool set_shared_file_path(SharedFile& file, const char* path);
// Set before an update open by writers that change the file one record at a time, each under
// hold_shared_range: they share the file with one another, while every other writer still
// keeps them all out and they keep it out.
void set_record_writer(SharedFile& file);
// Set before replacing a file the game rebuilds from the others (the standings): the new file
// goes in place without waiting for the disk, so nodes leaving at once do not queue behind
// each other's flushes; a crash costs only what the next rebuild writes again.
void skip_disk_flush(SharedFile& file);
// create makes a missing file. A status above.
int open_shared_file(SharedFile& file, open_mode mode, bool binary, bool create);
// 0, or file_failed when the data could not be written out or the new file put in place. A
// durable replacement is flushed to disk before it is renamed over the old file, and its
// directory after; any failed write or flush on the way keeps the old file and removes the
// new one.
int close_shared_file(SharedFile& file);
// A writer that was killed before it put its new file in place leaves that file behind, named
// after the file it replaces. Deletes those files in directory that no live writer holds (a
// writer holds a lock on its new file, so this holds across PID namespaces too).
void remove_abandoned_replacements(const char* directory);
const char* file_error_text(int status);

bool shared_file_is_open(const SharedFile& file);
// The name as the last open found it on disk (a DOS name resolved); the path given before.
const char* shared_file_name(const SharedFile& file);
// The file's length in bytes, or -1.
std::int64_t shared_file_size(const SharedFile& file);

// Reading and writing at the file's position, from its start after the open. A line is read
// as fgets reads one: up to size - 1 characters, the line end kept; false at the end or on
// an error. read_shared_bytes gives the count read (short at the end), or -1 on an error.
bool read_shared_line(SharedFile& file, char* line, int size);
std::int64_t read_shared_bytes(SharedFile& file, void* data, std::size_t size);
bool write_shared_bytes(SharedFile& file, const void* data, std::size_t size);
bool write_shared_text(SharedFile& file, const char* text);
// Moves the position to the end, for appending.
bool seek_shared_end(SharedFile& file);

// Exactly size bytes at offset, with that range locked against writers (read) or everyone
// (write) for the transfer. A transfer result above.
int read_shared_block(SharedFile& file, std::int64_t offset, void* data, std::size_t size);
int write_shared_block(SharedFile& file, std::int64_t offset, const void* data, std::size_t size);
// Holds size bytes at offset of a file open for writing against every other open's hold,
// waiting for another holder as long as a transfer would, until the close: how a writer keeps
// other writers off a record from its read to its write while readers go on reading it. An
// open may hold several ranges; let_go_shared_range lets go of the last one. A transfer result.
int hold_shared_range(SharedFile& file, std::int64_t offset, std::size_t size);
void let_go_shared_range(SharedFile& file);
