#include "app/world_backup.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "core/settings.h"
#include "core/vocabulary.h"
#include "core/world/world_check.h"
#include "core/world/world_files.h"
#include "door/door.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* partial_prefix = ".partial-";

// A world file held open as a writer until its bytes are read.
struct held_file {
  SharedFile file;
  bool with_texts = false;  // the message index: the texts beside it are copied with it
  held_file() = default;
  held_file(const held_file&) = delete;
  held_file& operator=(const held_file&) = delete;
  ~held_file() { close_shared_file(file); }
};

using held_files = std::vector<std::unique_ptr<held_file>>;

void log_backup_failure(const char* what, const char* detail) {
  char message[300];
  std::snprintf(message, sizeof message, "Could not back up the world: %s%s", what, detail);
  log_error(false, message);
}

std::string message_index_name() { return std::string(message_stem) + ".idx"; }

std::vector<std::string> backed_up_names() {
  const std::vector<const char*> files = world_data_files();
  std::vector<std::string> names(files.begin(), files.end());
  names.emplace_back("VOIDLNCR.CFG");
  names.push_back(message_index_name());
  return names;
}

// Where a file goes in the backup: at its place in the game directory, or, for a file the
// configuration puts outside it, under its own name at the top.
fs::path place_in_backup(const fs::path& target, const fs::path& name) {
  const fs::path inside = name.lexically_normal();
  const bool outside = inside.is_absolute() || inside.empty() || *inside.begin() == "..";
  return target / (outside ? inside.filename() : inside);
}

// Every file that exists, each held as a writer; false when one cannot be held, which failure
// then names with the reason. The files are taken in the order a node nests its own writers
// (the colonies before the message base), so the backup never holds a file a node needs before
// it can let go of the one it holds.
bool hold_world(const std::vector<std::string>& names, held_files& held, std::string& failure) {
  for (const std::string& name : names) {
    auto entry = std::make_unique<held_file>();
    const int status = set_shared_file_path(entry->file, name.c_str())
                           ? open_shared_file(entry->file, open_mode::update, true, false)
                           : file_failed;
    if (status == file_not_found) continue;
    if (status != file_ok) {
      failure = name + ": " + file_error_text(status);
      return false;
    }
    entry->with_texts = name == message_index_name();
    held.push_back(std::move(entry));
  }
  return true;
}

// A file's bytes as they stood while the world was held, and where it lies in the game.
struct file_copy {
  fs::path name;
  std::string bytes;
};

bool read_stream(std::FILE* from, std::string& bytes) {
  if (std::fseek(from, 0, SEEK_SET) != 0) return false;
  char block[65536];
  std::size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, from)) > 0) bytes.append(block, got);
  return std::ferror(from) == 0;
}

bool read_held(SharedFile& file, std::string& bytes) {
  const std::int64_t size = shared_file_size(file);
  if (size < 0) return false;
  bytes.resize(static_cast<std::size_t>(size));
  return size == 0 || read_shared_block(file, 0, bytes.data(), bytes.size()) == transfer_ok;
}

bool read_file(const fs::path& name, std::string& bytes) {
  std::FILE* from = std::fopen(name.c_str(), "rb");
  if (from == nullptr) return false;
  const bool read = read_stream(from, bytes);
  return std::fclose(from) == 0 && read;
}

// The message texts lie beside the index, which the writer's lock on it keeps still.
bool take_message_texts(const fs::path& index, std::vector<file_copy>& copies) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(index.parent_path(), error)) {
    if (!entry.is_regular_file() || entry.path().filename() == index.filename()) continue;
    copies.push_back({entry.path(), {}});
    if (!read_file(entry.path(), copies.back().bytes)) return false;
  }
  return !error;
}

// Reads every held file (and the message texts) into memory, so the world is held only as
// long as that takes and not while the copy is written out.
bool take_world(const held_files& held, std::vector<file_copy>& copies) {
  for (const auto& entry : held) {
    const char* name = shared_file_name(entry->file);
    copies.push_back({name, {}});
    if (!read_held(entry->file, copies.back().bytes)) return false;
    if (entry->with_texts && !take_message_texts(name, copies)) return false;
  }
  return true;
}

bool write_copy(const std::string& bytes, const fs::path& to) {
  std::FILE* out = std::fopen(to.c_str(), "wb");
  if (out == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return std::fclose(out) == 0 && written;
}

bool write_world(const std::vector<file_copy>& copies, const fs::path& target) {
  for (const file_copy& copy : copies) {
    const fs::path to = place_in_backup(target, copy.name);
    std::error_code error;
    fs::create_directories(to.parent_path(), error);
    if (error || !write_copy(copy.bytes, to)) return false;
  }
  return true;
}

// Names sort in the order the backups were taken.
fs::path new_backup_name() {
  const std::time_t now = door_clock().wall_time();
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  fs::path name = fs::path(backup_directory) / stamp;
  for (int serial = 2; fs::exists(name); ++serial) {
    name = fs::path(backup_directory) / (std::string(stamp) + "-" + std::to_string(serial));
  }
  return name;
}

// Keeps the newest backups and removes what killed runs left half made.
void prune_backups() {
  std::vector<fs::path> backups;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(backup_directory, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(partial_prefix, 0) == 0) {
      remove_abandoned_work_directory(entry.path().c_str());
    } else if (entry.is_directory() && name[0] != '.') {
      backups.push_back(entry.path());
    }
  }
  std::sort(backups.begin(), backups.end());
  const std::size_t surplus =
      backups.size() > backups_kept ? backups.size() - backups_kept : std::size_t{0};
  for (std::size_t i = 0; i < surplus; ++i) fs::remove_all(backups[i], error);
}

// A copy counts as a backup only when the world check finds it as sound as the world it was
// taken from.
bool copy_is_sound(const fs::path& copy) {
  std::error_code error;
  const fs::path game_directory = fs::current_path(error);
  if (error) return false;
  fs::current_path(copy, error);
  if (error) return false;
  const std::vector<world_problem> problems = check_world(settings());
  fs::current_path(game_directory, error);
  if (error) fatal_error("Could not return to the game directory after the backup.");
  if (problems.empty()) return true;
  const world_problem& first = problems.front();
  log_backup_failure("the copy fails its check: ", (first.file + ": " + first.text).c_str());
  return false;
}

}  // namespace

void look_at_held_world(const std::function<void()>& look) {
  const std::vector<const char*> files = world_data_files();
  held_files held;
  std::string failure;
  if (!hold_world({files.begin(), files.end()}, held, failure)) held.clear();
  look();
}

bool back_up_world() {
  held_files held;
  std::string failure;
  if (!hold_world(backed_up_names(), held, failure)) {
    log_backup_failure(failure.c_str(), "");
    return false;
  }
  std::vector<file_copy> copies;
  const bool taken = take_world(held, copies);
  // The nodes go on while the copy is written.
  held.clear();
  std::error_code error;
  fs::create_directories(backup_directory, error);
  held_work_directory work;
  const bool made =
      !error && work.make((std::string(backup_directory) + "/" + partial_prefix).c_str());
  const fs::path partial = work.path();
  const bool written = made && taken && write_world(copies, partial);
  if (!written) log_backup_failure("cannot write in ", backup_directory);
  if (written && copy_is_sound(partial)) {
    fs::rename(partial, new_backup_name(), error);
    if (error) log_backup_failure("cannot name the new backup in ", backup_directory);
  }
  if (!made || fs::exists(partial)) {
    fs::remove_all(partial, error);
    return false;
  }
  prune_backups();
  return true;
}
