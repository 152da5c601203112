/*
 * Deletes files, makes directories, tightens the umask and copies text into caller-supplied
 * buffers. The file calls work on the name as resolved on disk, not on the caller's spelling. The
 * text calls keep no state between them and cut what does not fit, leaving room for the NUL.
 */
#include "door/files/file_utils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

#include "door/files/dos_path.h"
#include "door/files/shared_file.h"
#include "door/screen/output.h"

namespace {

bool is_blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

void copy_bounded(const std::string& text, char* destination, std::size_t size) {
  if (size == 0) return;
  const std::size_t length = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(destination, text.data(), length);
  destination[length] = '\0';
}

}  // namespace

// The read open proves the file is there and resolves its name, which shared_file_name still
// returns after the close.
int remove_file(const char* path, bool announce) {
  SharedFile file;
  if (!set_shared_file_path(file, path)) return file_failed;
  const int status = open_shared_file(file, open_mode::read, true, false);
  if (status != file_ok) return status;
  close_shared_file(file);
  if (announce) door_printf("Removing '%s'.\r\n", path);
  return unlink(shared_file_name(file));
}

void keep_new_files_private() {
  // umask can only be read by setting it, hence two calls: 022 becomes 027, so new files get at
  // most 0640.
  const mode_t mask = umask(0);
  umask(mask | S_IRWXO);
}

int ensure_directory(const char* path) {
  std::string resolved(std::strlen(path) + 1, '\0');
  if (!resolve_dos_path(path, resolved.data(), resolved.size())) return -1;
  struct stat info {};
  if (stat(resolved.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? 0 : -1;
  // Makes the last component only; a missing parent gives -1.
  if (mkdir(resolved.c_str(), 0777) == 0) return 0;
  // Another node may have made it since the look above.
  return errno == EEXIST && stat(resolved.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? 0 : -1;
}

std::size_t copy_text_line(char* destination, const char* source, std::size_t size) {
  if (size == 0) return 0;
  std::size_t copied = 0;
  while (copied < size - 1) {
    const char c = source[copied];
    if (c == '\0' || c == '\r' || c == '\n' || c == 26) break;
    destination[copied++] = c;
  }
  destination[copied] = '\0';
  // With size 10, "ab\r\n" copies "ab" but returns 4; with size 3 it returns 2.
  return copied == size - 1 ? copied : std::strlen(source);
}

char* trim_copy(const char* source, char* destination, std::size_t size) {
  copy_bounded(source, destination, size);
  // Trims after the cut, and spaces only: "ab  cd" with size 5 ends as "ab".
  for (std::size_t end = std::strlen(destination); end > 0 && destination[end - 1] == ' ';) {
    destination[--end] = '\0';
  }
  return destination;
}

char* printable_copy(const char* source, char* destination, std::size_t size) {
  if (size == 0) return destination;
  std::size_t i = 0;
  // Each byte is read before its slot is written, which lets both buffers be the same.
  for (; i + 1 < size && source[i] != '\0'; ++i) {
    const auto c = static_cast<unsigned char>(source[i]);
    destination[i] = c >= ' ' && c <= '~' ? static_cast<char>(c) : '?';
  }
  destination[i] = '\0';
  return destination;
}

void normalize_name(const char* source, char* destination, std::size_t size) {
  constexpr std::size_t word_limit = 31;
  std::string name;
  const char* p = source;
  for (int word = 0; word < 2; ++word) {
    while (*p != '\0' && is_blank(*p)) ++p;
    if (*p == '\0') break;
    // Added only once a second word is found, so a single name gets no trailing blank.
    if (word == 1) name += ' ';
    // Steps over the whole word even past the limit, or its tail would count as the second word.
    for (std::size_t length = 0; *p != '\0' && !is_blank(*p); ++p, ++length) {
      if (length < word_limit)
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    }
  }
  copy_bounded(name, destination, size);
}
