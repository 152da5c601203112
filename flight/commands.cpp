/*
 * Turns a finished command line into an action. parse_command cuts the line into words kept in
 * flight().command and returns the table index of the first one, or a negative code;
 * dispatch_command then runs that entry's handler, so parsing has to come first. An empty line is
 * not an error: it moves a listing on or closes its page, and does nothing for page kinds below 2.
 */
#include "flight/commands.h"

#include <cctype>
#include <cstddef>
#include <cstring>

#include "flight/assault_commands.h"
#include "flight/command_handlers.h"
#include "flight/display.h"
#include "flight/dry_command.h"
#include "flight/errors.h"
#include "flight/flight_navigation.h"
#include "flight/flight_state.h"
#include "flight/listing_page.h"
#include "flight/planet_commands.h"
#include "flight/probes.h"
#include "flight/sensor_commands.h"
#include "flight/weapons.h"

// Each name must be three upper-case letters, because command_index compares it for equality with
// an upper-cased, three-letter cut of the typed word.
const flight_command command_table[command_count] = {
    {"END", end_command},       {"WAR", warp_command},          {"HEA", heading_command},
    {"SHI", shields_command},   {"NAV", navigation_command},    {"LOA", load_command},
    {"HEL", help_command},      {"SCA", scan_command},          {"FIN", find_command},
    {"PAG", page_command},      {"FUE", fuel_command},          {"COL", colonize_command},
    {"LIB", library_command},   {"SUR", survey_command},        {"DRY", dry_dock_command},
    {"TAX", tax_command},       {"BAS", bases_command},         {"PRO", probe_command},
    {"PAY", pay_command},       {"ABA", abandon_command},       {"ATT", attack_command},
    {"OCC", occupy_command},    {"SEL", self_destruct_command}, {"SEA", search_command},
    {"SIZ", size_up_command},   {"DEB", debt_command},          {"DIS", display_command},
    {"SSC", star_scan_command}, {"PER", perimeter_command},     {"MIS", missile_command},
    {"TOR", torpedo_command},   {"LAS", laser_command},         {"SHO", library_list_command},
    {"TIM", time_command},      {"ESE", enemy_search_command},  {"BAR", barge_command},
    {"SAL", salvo_command},     {"BAN", bank_command},          {"TRO", troops_command},
    {"FIG", fighters_command},
};

namespace {

// What an Enter on an empty line does while a listing of each page kind is up; a kind
// without one closes its page.
constexpr command_handler page_continuations[] = {
    nullptr,        nullptr, continue_help, nullptr, nullptr, nullptr,
    continue_bases, nullptr, nullptr,       nullptr, nullptr,
};
constexpr int page_kind_count = sizeof page_continuations / sizeof page_continuations[0];

// Words beyond the last slot are dropped. Every slot is emptied first, so a short line leaves no
// argument of the previous command behind.
void split_words(const char* line, char (&words)[command_word_count][command_word_size]) {
  for (char* word : words) word[0] = '\0';
  const char* at = line;
  for (char* word : words) {
    while (*at == ' ') ++at;
    if (*at == '\0') return;
    std::size_t length = 0;
    while (at[length] != '\0' && at[length] != ' ') ++length;
    const std::size_t kept = length < command_word_size - 1 ? length : command_word_size - 1;
    std::memcpy(word, at, kept);
    word[kept] = '\0';
    // Steps over the whole word, not just the part kept, so the tail of an overlong word does not
    // become the next argument.
    at += length;
  }
}

void continue_listing() {
  const popup_state& p = flight().popups;
  if (p.page_kind < 2) return;
  // The prompt the Enter answered goes, whatever comes next in its place.
  clear_command_row();
  // The bound check makes a page kind past the table's end count as one without a continuation.
  const command_handler next =
      p.page_kind < page_kind_count ? page_continuations[p.page_kind] : nullptr;
  if (p.listing_done || next == nullptr) {
    page_end();
  } else {
    next();
  }
}

}  // namespace

int command_index(const char* word) {
  // Zero-filled, so a shorter word stays terminated: "warp" becomes "WAR" and matches, while "wa"
  // stays "WA" and matches nothing.
  char name[4] = {};
  for (int i = 0; i < 3 && word[i] != '\0'; ++i) {
    name[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[i])));
  }
  for (int index = 0; index < command_count; ++index) {
    if (std::strcmp(command_table[index].name, name) == 0) return index;
  }
  return unknown_command;
}

int parse_command() {
  command_line_state& c = flight().command;
  if (c.line[0] == '\0') return empty_line;
  split_words(c.line, c.words);
  // Emptied once split, so parsing again without new input gives empty_line instead of repeating
  // the command. A line of spaces only is not empty here: its first word is "", which ends as
  // unknown_command.
  c.line[0] = '\0';
  char* first = c.words[0];
  if (first[0] == '?') return command_index("HEL");
  for (int i = 0; i < 3 && first[i] != '\0'; ++i) {
    first[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(first[i])));
  }
  return command_index(first);
}

void dispatch_command(int index) {
  if (index == empty_line) {
    continue_listing();
  } else if (index >= 0 && index < command_count) {
    command_table[index].handler();
  } else {
    show_error(flight_error::unrecognized_command);
  }
}
