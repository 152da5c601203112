#include <cctype>
#include <cstddef>
#include <cstring>

#include "core/game_state.h"
#include "door/door.h"
#include "flight/command_line.h"
#include "flight/commands.h"
#include "flight/display.h"
#include "flight/flight_state.h"

namespace {

constexpr std::size_t longest_line = command_line_size - 1;
constexpr int listed_width = 30;

// A line built by appending, never longer than longest_line.
struct line_builder {
  char text[command_line_size] = {};
  std::size_t length = 0;

  void add(char c) {
    if (length < longest_line) text[length++] = c;
  }
  // An insertion that does not fit is left out whole.
  void insert(const char* piece) {
    const std::size_t size = std::strlen(piece);
    if (length + size > longest_line) return;
    std::memcpy(text + length, piece, size);
    length += size;
  }
};

// Lists five saved lines in the message window: number, the first 30 characters and a
// blinking mark when there is more.
void list_lines(const char* const (&entries)[5], const int (&numbers)[5]) {
  clear_messages();
  for (int i = 0; i < 5; ++i) {
    const char* entry = entries[i];
    const bool longer = std::strlen(entry) > listed_width;
    set_message(i, "%d %s%.30s%s%s%s", numbers[i], colour_code(6), entry,
                longer ? blink_code(6) : "", longer ? ">" : "", longer ? colour_code(6) : "");
  }
  show_messages(15);
}

void list_history() {
  const auto& history = flight().command.history;
  const char* entries[5];
  int numbers[5];
  for (int i = 0; i < 5; ++i) {
    entries[i] = history[4 - i];
    numbers[i] = 5 - i;
  }
  list_lines(entries, numbers);
}

void list_macros() {
  const auto& macros = game().roster.macros;
  const char* entries[5];
  int numbers[5];
  for (int i = 0; i < 5; ++i) {
    entries[i] = macros[i];
    numbers[i] = i + 1;
  }
  list_lines(entries, numbers);
}

// One pass over the line: mark followed by 1-5 inserts that entry, by mark (history only)
// the latest, by "?" lists them; anything else stays as typed.
template <typename Entry, typename List>
void expand_marks(char* line, char mark, bool doubled_is_latest, Entry entry, List list) {
  line_builder out;
  for (const char* at = line; *at != '\0'; ++at) {
    const char next = at[1];
    const bool numbered = next >= '1' && next <= '5';
    const bool latest = doubled_is_latest && next == mark;
    if (*at == mark && (numbered || latest)) {
      out.insert(entry(numbered ? next - '1' : 0));
      ++at;
    } else if (*at == mark && next == '?') {
      list();
      ++at;
    } else {
      out.add(*at);
    }
  }
  std::memcpy(line, out.text, command_line_size);
}

void remember(const char* line) {
  auto& history = flight().command.history;
  for (int i = history_count - 1; i > 0; --i)
    std::memcpy(history[i], history[i - 1], command_line_size);
  std::memcpy(history[0], line, command_line_size);
}

const char* skip_blanks(const char* at) {
  while (*at == ' ') ++at;
  return at;
}

const char* skip_word(const char* at) {
  while (*at != '\0' && *at != ' ') ++at;
  return at;
}

// SET n text keeps text as macro n and leaves nothing to execute.
void apply_set(char* line) {
  const char* first = skip_blanks(line);
  if (std::strlen(first) < 3) return;
  for (int i = 0; i < 3; ++i) {
    if (std::toupper(static_cast<unsigned char>(first[i])) != "SET"[i]) return;
  }
  const char* second = skip_blanks(skip_word(first));
  const std::int32_t number = read_whole(second);
  if (*second == '\0' || number < 1 || number > macro_count) return;
  const char* rest = skip_blanks(skip_word(second));
  char* macro = game().roster.macros[number - 1];
  std::strncpy(macro, rest, macro_width - 1);
  macro[macro_width - 1] = '\0';
  line[0] = '\0';
}

}  // namespace

void expand_line(char* line) {
  expand_marks(
      line, '!', true, [](int i) { return flight().command.history[i]; }, list_history);
  expand_marks(
      line, '$', false, [](int i) { return game().roster.macros[i]; }, list_macros);
  if (line[0] != '\0') remember(line);
  apply_set(line);
}

void split_commands(char* line) {
  command_line_state& c = flight().command;
  char* separator = std::strchr(line, ';');
  if (separator == nullptr) return;
  *separator = '\0';
  std::memmove(c.pending_commands, separator + 1, std::strlen(separator + 1) + 1);
  c.pending = true;
}
