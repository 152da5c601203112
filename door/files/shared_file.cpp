#include "door/files/shared_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "door/door_state.h"
#include "door/files/dos_path.h"
#include "door/files/file_lock.h"
#include "door/files/shared_file_access.h"
#include "door/files/unique_name.h"

namespace {

// Writers exclude each other through a lock on this one byte far past any data, so the data
// bytes stay free for the per-transfer locks.
constexpr std::int64_t writer_byte = std::int64_t{1} << 62;
// A writer holds this byte of its new file for as long as it fills it: how other processes
// tell a live writer's file from one a killed writer left, whatever their process ids.
constexpr std::int64_t replacement_byte = writer_byte + 1;
// A held range is locked this far past its bytes, so holders exclude each other while readers,
// which lock the bytes themselves only for each transfer, go on reading.
constexpr std::int64_t held_range_base = std::int64_t{1} << 61;

using deadline = std::chrono::steady_clock::time_point;

int lock_deadline_ms() { return door_state_of_process().lock_deadline_ms; }

deadline lock_deadline_from_now() {
  return std::chrono::steady_clock::now() + std::chrono::milliseconds(lock_deadline_ms());
}

// At least 1, so that a wait that reaches its deadline still blocks rather than failing at
// once without looking.
int ms_until(deadline until) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      until - std::chrono::steady_clock::now());
  return static_cast<int>(std::max<std::int64_t>(left.count(), 1));
}

enum class step { opened, conflict, not_found, no_sharing, replaced, status };

struct outcome {
  step kind;
  int status = file_failed;
};

outcome from_errno(int error) {
  door_state_of_process().file_errno = error;
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return {step::not_found};
    case EEXIST:
      return {step::status, file_exists};
    case EMFILE:
    case ENFILE:
      return {step::status, file_no_handles};
    case EACCES:
    case EPERM:
    case ETXTBSY:
    case EBUSY:
      return {step::conflict};
    default:
      return {step::status, file_failed};
  }
}

bool same_file(int fd, const char* path) {
  struct stat open_info {};
  struct stat path_info {};
  return fstat(fd, &open_info) == 0 && stat(path, &path_info) == 0 &&
         open_info.st_dev == path_info.st_dev && open_info.st_ino == path_info.st_ino;
}

// Takes the writer's lock on fd, which must still be the file the name stands for; writers
// that lock record by record share theirs.
outcome lock_for_writing(int fd, const char* path, bool sharing, bool exclusive, deadline until) {
  if (!sharing) return {step::opened};
  switch (take_file_lock(fd, exclusive, writer_byte, 1, ms_until(until))) {
    case lock_result::taken:
      return {same_file(fd, path) ? step::opened : step::replaced};
    case lock_result::busy:
      return {step::conflict};
    case lock_result::unsupported:
      return {step::no_sharing};
    case lock_result::failed:
      break;
  }
  return {step::status, file_failed};
}

outcome open_in_place(shared_file_fields& file, int flags, bool sharing, bool writer,
                      bool exclusive, deadline until) {
  const int fd = open(file.resolved, flags | O_CLOEXEC, 0666);
  if (fd < 0) return from_errno(errno);
  const outcome locked = writer ? lock_for_writing(fd, file.resolved, sharing, exclusive, until)
                                : outcome{step::opened};
  if (locked.kind == step::opened || locked.kind == step::no_sharing) {
    file.handle = fd;
  } else {
    close(fd);
  }
  return locked;
}

// The new files this process is filling, removed should it exit before they are closed (a
// fatal error ends the door without unwinding); a child that inherited the list leaves them.
class open_replacements {
 public:
  void add(shared_file_fields& file) {
    if (owner_ != getpid()) {
      owner_ = getpid();
      files_.fill(nullptr);
      if (!registered_) registered_ = std::atexit(remove_all) == 0;
    }
    for (shared_file_fields*& slot : files_) {
      if (slot == nullptr) {
        slot = &file;
        return;
      }
    }
  }
  void drop(const shared_file_fields& file) {
    for (shared_file_fields*& slot : files_) {
      if (slot == &file) slot = nullptr;
    }
  }

 private:
  static void remove_all();

  std::array<shared_file_fields*, 8> files_ = {};
  pid_t owner_ = 0;
  bool registered_ = false;
};

open_replacements replacements_in_progress;

void open_replacements::remove_all() {
  open_replacements& list = replacements_in_progress;
  if (list.owner_ != getpid()) return;
  for (shared_file_fields* file : list.files_) {
    if (file != nullptr && file->replacement[0] != '\0') unlink(file->replacement);
  }
}

// Opens a new file under a fresh name with the writer's mark held on it. A cleaner that met
// the name before the mark was taken may have removed it; then another name is tried.
int create_marked(shared_file_fields& file) {
  char suffix[20];
  for (int tries = 0; tries < 100; ++tries) {
    random_suffix(suffix, sizeof suffix);
    std::snprintf(file.replacement, sizeof file.replacement, "%s.~%s", file.resolved, suffix);
    const int fd = open(file.replacement, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    if (take_file_lock(fd, true, replacement_byte, 1, 0) != lock_result::busy &&
        same_file(fd, file.replacement)) {
      return fd;
    }
    close(fd);
  }
  errno = EEXIST;
  return -1;
}

// The new file that will be renamed over the old one at close, beside it in its directory.
outcome create_replacement(shared_file_fields& file) {
  struct stat old_info {};
  const bool has_old = file.lock_handle >= 0 && fstat(file.lock_handle, &old_info) == 0;
  const int fd = create_marked(file);
  if (fd >= 0) {
    if (has_old) fchmod(fd, old_info.st_mode & 07777);
    file.handle = fd;
    replacements_in_progress.add(file);
    return {step::opened};
  }
  const outcome failed = from_errno(errno);
  file.replacement[0] = '\0';
  return failed.kind == step::not_found ? outcome{step::status, file_failed} : failed;
}

outcome open_replacing(shared_file_fields& file, bool create, bool sharing, deadline until) {
  const outcome old = open_in_place(file, O_RDWR, sharing, true, true, until);
  if (old.kind == step::not_found && create) {
    return create_replacement(file);
  }
  if (old.kind != step::opened && old.kind != step::no_sharing) return old;
  file.lock_handle = file.handle;
  file.handle = -1;
  const outcome made = create_replacement(file);
  if (made.kind != step::opened) {
    close(file.lock_handle);
    file.lock_handle = -1;
    return made;
  }
  return old;
}

outcome attempt(shared_file_fields& file, open_mode mode, bool create, bool creating, bool sharing,
                deadline until) {
  const int create_flag = creating ? O_CREAT : 0;
  switch (mode) {
    case open_mode::read:
      return open_in_place(file, O_RDONLY | create_flag, sharing, false, false, until);
    case open_mode::update:
      return open_in_place(file, O_RDWR | create_flag, sharing, true, !file.record_writer, until);
    case open_mode::replace:
      break;
  }
  return open_replacing(file, create, sharing, until);
}

const char* mode_text(open_mode mode, bool binary) {
  switch (mode) {
    case open_mode::read:
      return binary ? "rb" : "r";
    case open_mode::update:
      return binary ? "r+b" : "r+";
    case open_mode::replace:
      break;
  }
  return binary ? "w+b" : "w+";
}

bool known(open_mode mode) {
  return mode == open_mode::read || mode == open_mode::update || mode == open_mode::replace;
}

void forget_handles(shared_file_fields& file) {
  replacements_in_progress.drop(file);
  if (file.handle >= 0) close(file.handle);
  if (file.replacement[0] != '\0') unlink(file.replacement);
  if (file.lock_handle >= 0) close(file.lock_handle);
  file.handle = -1;
  file.lock_handle = -1;
  file.replacement[0] = '\0';
  file.stream = nullptr;
  file.state = 0;
  file.held_offset = 0;
  file.held_length = 0;
}

int attach_stream(shared_file_fields& file, open_mode mode, bool binary) {
  file.stream = fdopen(file.handle, mode_text(mode, binary));
  if (file.stream == nullptr) {
    forget_handles(file);
    return file_no_stream;
  }
  file.state = static_cast<std::int16_t>(static_cast<std::int16_t>(mode) + 1);
  return file_ok;
}

bool usable(const shared_file_fields& file) { return file.state > 0 && file.stream != nullptr; }

// Every writer holds a record before it writes there, so bytes this file holds cannot change
// under its reads.
bool held_by(const shared_file_fields& file, std::int64_t offset, std::int64_t length) {
  return file.held_length > 0 && offset >= file.held_offset &&
         offset + length <= file.held_offset + file.held_length;
}

// Moves size bytes at offset with move(stream), holding a lock on exactly those bytes unless
// a read falls inside the file's held range.
template <class Move>
int transfer(shared_file_fields& file, std::int64_t offset, std::size_t size, bool writing,
             Move move) {
  if (!usable(file)) return transfer_short;
  if (offset < 0) return transfer_bad_position;
  const auto length = static_cast<std::int64_t>(size);
  bool locked = false;
  if (size > 0 && (writing || !held_by(file, offset, length))) {
    const lock_result lock =
        take_file_lock(file.handle, writing, offset, length, lock_deadline_ms());
    if (lock == lock_result::busy || lock == lock_result::failed) return transfer_short;
    locked = lock == lock_result::taken;
  }
  int result = transfer_bad_position;
  if (std::fflush(file.stream) == 0 &&
      fseeko(file.stream, static_cast<off_t>(offset), SEEK_SET) == 0) {
    const bool complete = move(file.stream) == size;
    const bool flushed = !writing || std::fflush(file.stream) == 0;
    result = complete && flushed ? transfer_ok : transfer_short;
  }
  if (locked) release_file_lock(file.handle, offset, length);
  return result;
}

// Makes a rename in the directory of path durable; a failure leaves the rename done but
// perhaps not yet on disk, which nothing can improve.
void sync_directory_of(const char* path) {
  char directory[sizeof shared_file_fields::resolved] = ".";
  if (const char* slash = std::strrchr(path, '/')) {
    const int length = std::max(static_cast<int>(slash - path), 1);
    std::snprintf(directory, sizeof directory, "%.*s", length, path);
  }
  const int fd = open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// A writer's new file is named after the file it replaces, ".~" and hex digits (earlier
// versions used the process id and a serial: digits and a dot).
bool replacement_name(const char* name) {
  const char* mark = std::strstr(name, ".~");
  if (mark == nullptr) return false;
  const char* tail = mark + 2;
  return *tail != '\0' && std::strspn(tail, "0123456789abcdef.") == std::strlen(tail);
}

// A new file nobody holds the writer's mark on was left by a writer that died; it is removed
// under the mark, so no writer can take it up meanwhile.
void remove_if_abandoned(int directory, const char* name) {
  const int fd = openat(directory, name, O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return;
  if (take_file_lock(fd, true, replacement_byte, 1, 0) == lock_result::taken) {
    unlinkat(directory, name, 0);
  }
  close(fd);
}

}  // namespace

bool set_shared_file_path(SharedFile& shared, const char* path) {
  shared_file_fields& file = shared_file_access::of(shared);
  const std::size_t length = std::strlen(path);
  if (length >= sizeof file.path) {
    file.path[0] = '\0';
    return false;
  }
  std::memcpy(file.path, path, length + 1);
  return true;
}

int open_shared_file(SharedFile& shared, open_mode mode, bool binary, bool create) {
  shared_file_fields& file = shared_file_access::of(shared);
  if (file.state > 0 || !known(mode) || std::memchr(file.path, '\0', sizeof file.path) == nullptr ||
      !resolve_dos_path(file.path, file.resolved, sizeof file.resolved)) {
    return file_failed;
  }
  door_state_of_process().file_errno = 0;
  file.binary = binary ? 1 : 0;
  file.handle = -1;
  file.lock_handle = -1;
  file.replacement[0] = '\0';
  file.held_offset = 0;
  file.held_length = 0;
  // Opening: the writer's lock is waited for until one deadline, which also bounds how long
  // the open follows a file that other writers keep replacing under it.
  file.state = -1;
  bool creating = false;
  bool sharing = true;
  const deadline until = lock_deadline_from_now();
  for (;;) {
    const outcome result = attempt(file, mode, create, creating, sharing, until);
    switch (result.kind) {
      case step::no_sharing:
        sharing = false;
        [[fallthrough]];
      case step::opened:
        return attach_stream(file, mode, binary);
      case step::replaced:
        if (std::chrono::steady_clock::now() < until) break;
        [[fallthrough]];
      case step::conflict:
        file.state = 0;
        return file_locked;
      case step::not_found:
        if (!create || creating) {
          file.state = 0;
          return file_not_found;
        }
        creating = true;
        break;
      case step::status:
        file.state = 0;
        return result.status;
    }
  }
}

int close_shared_file(SharedFile& shared) {
  shared_file_fields& file = shared_file_access::of(shared);
  if (file.state <= 0) return file_ok;
  const bool replacing = file.replacement[0] != '\0';
  // A new file goes in place only when every byte of it reached the disk; otherwise the old
  // file stays and the new one is removed with the handles.
  bool written = std::ferror(file.stream) == 0;
  if (replacing && written) {
    written = std::fflush(file.stream) == 0 && (!file.durable || fsync(file.handle) == 0);
  }
  // The rename comes while the new file is still open: closing it lets go of the writer's mark,
  // and a starting node would then take the new file for one a dead writer left.
  bool renamed = false;
  if (replacing && written) {
    renamed = std::rename(file.replacement, file.resolved) == 0;
    written = renamed;
  }
  if (std::fclose(file.stream) != 0) written = false;
  door_state_of_process().file_errno = written ? 0 : errno;
  file.stream = nullptr;
  file.handle = -1;
  if (renamed) {
    file.replacement[0] = '\0';
    if (file.durable) sync_directory_of(file.resolved);
  }
  forget_handles(file);
  return written ? file_ok : file_failed;
}

void remove_abandoned_replacements(const char* directory) {
  char resolved[sizeof shared_file_fields::resolved];
  if (!resolve_dos_path(directory, resolved, sizeof resolved)) return;
  DIR* listing = opendir(resolved);
  if (listing == nullptr) return;
  while (const dirent* entry = readdir(listing)) {
    if (replacement_name(entry->d_name)) remove_if_abandoned(dirfd(listing), entry->d_name);
  }
  closedir(listing);
}

const char* file_error_text(int status) {
  switch (status) {
    case file_ok:
      return "";
    case file_exists:
      return "File already exists";
    case file_no_handles:
      return "All file handles in use";
    case file_not_found:
      return "File not found";
    case file_no_stream:
      return "Stream access denied";
    case file_locked:
      return "File is locked";
    default:
      return "Unknown file error";
  }
}

int read_shared_block(SharedFile& shared, std::int64_t offset, void* data, std::size_t size) {
  shared_file_fields& file = shared_file_access::of(shared);
  return transfer(file, offset, size, false,
                  [&](std::FILE* stream) { return std::fread(data, 1, size, stream); });
}

int write_shared_block(SharedFile& shared, std::int64_t offset, const void* data,
                       std::size_t size) {
  shared_file_fields& file = shared_file_access::of(shared);
  return transfer(file, offset, size, true,
                  [&](std::FILE* stream) { return std::fwrite(data, 1, size, stream); });
}

int hold_shared_range(SharedFile& shared, std::int64_t offset, std::size_t size) {
  shared_file_fields& file = shared_file_access::of(shared);
  if (!usable(file) || file.state == static_cast<std::int16_t>(open_mode::read) + 1) {
    return transfer_short;
  }
  const auto length = static_cast<std::int64_t>(size);
  if (offset < 0 || offset + length > held_range_base) return transfer_bad_position;
  if (length == 0) return transfer_ok;
  switch (take_file_lock(file.handle, true, held_range_base + offset, length, lock_deadline_ms())) {
    case lock_result::taken:
      file.held_offset = offset;
      file.held_length = length;
      return transfer_ok;
    case lock_result::unsupported:
      return transfer_ok;
    case lock_result::busy:
    case lock_result::failed:
      break;
  }
  return transfer_short;
}

void let_go_shared_range(SharedFile& shared) {
  shared_file_fields& file = shared_file_access::of(shared);
  if (file.held_length > 0 && file.handle >= 0) {
    release_file_lock(file.handle, held_range_base + file.held_offset, file.held_length);
  }
  file.held_offset = 0;
  file.held_length = 0;
}

void set_record_writer(SharedFile& shared) { shared_file_access::of(shared).record_writer = true; }

void skip_disk_flush(SharedFile& shared) { shared_file_access::of(shared).durable = false; }

bool shared_file_is_open(const SharedFile& shared) {
  return usable(shared_file_access::of(shared));
}

const char* shared_file_name(const SharedFile& shared) {
  const shared_file_fields& file = shared_file_access::of(shared);
  return file.resolved[0] != '\0' ? file.resolved : file.path;
}

std::int64_t shared_file_size(const SharedFile& shared) {
  const shared_file_fields& file = shared_file_access::of(shared);
  struct stat info {};
  if (!usable(file) || std::fflush(file.stream) != 0 || fstat(file.handle, &info) != 0) return -1;
  return static_cast<std::int64_t>(info.st_size);
}

bool read_shared_line(SharedFile& shared, char* line, int size) {
  shared_file_fields& file = shared_file_access::of(shared);
  return usable(file) && size > 1 && std::fgets(line, size, file.stream) != nullptr;
}

std::int64_t read_shared_bytes(SharedFile& shared, void* data, std::size_t size) {
  shared_file_fields& file = shared_file_access::of(shared);
  if (!usable(file)) return -1;
  const std::size_t got = std::fread(data, 1, size, file.stream);
  return std::ferror(file.stream) != 0 ? -1 : static_cast<std::int64_t>(got);
}

bool write_shared_bytes(SharedFile& shared, const void* data, std::size_t size) {
  shared_file_fields& file = shared_file_access::of(shared);
  return usable(file) && std::fwrite(data, 1, size, file.stream) == size;
}

bool write_shared_text(SharedFile& shared, const char* text) {
  return write_shared_bytes(shared, text, std::strlen(text));
}

bool seek_shared_end(SharedFile& shared) {
  shared_file_fields& file = shared_file_access::of(shared);
  return usable(file) && fseeko(file.stream, 0, SEEK_END) == 0;
}
