#pragma once

#include <cstddef>

// Small file and text helpers of the door services.

// Deletes an existing file: the open status when it cannot be opened for reading (nothing is
// announced then), else the deletion's result (0 success). With announce set it prints
// "Removing '%s'." first.
int remove_file(const char* path, bool announce);
// Files and folders made from now on give nothing to other users: 0660 and 0770 at most,
// less what the umask already withholds.
void keep_new_files_private();
// 0 when the directory exists or was made.
int ensure_directory(const char* path);
// Copies one line (up to CR, LF, Ctrl-Z or the end) of at most size - 1 characters, always
// NUL-terminated: size - 1 when the copy filled the destination, else the source's length.
std::size_t copy_text_line(char* destination, const char* source, std::size_t size);
// Copies at most size - 1 characters and drops trailing blanks; returns destination.
char* trim_copy(const char* source, char* destination, std::size_t size);
// Copies at most size - 1 characters with every byte that is not printable ASCII turned into
// '?': text that callers or files supplied cannot reach a screen as control codes. Source and
// destination may be the same buffer.
char* printable_copy(const char* source, char* destination, std::size_t size);
// The first two blank-separated words (31 characters each at most), upper case, joined by
// one blank; bounded by size.
void normalize_name(const char* source, char* destination, std::size_t size);
