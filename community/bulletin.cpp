/*
 * Reads the stored text together with its save time, decides from the dates whether to show it,
 * then prints a title, a line of dates and the text field by field. Dates are compared as whole
 * days, through a sortable number built from their text. The pager's result steers the body: once
 * the reader stops, the remaining lines are skipped and only the closing key press is left.
 */
#include "community/bulletin.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <string>

#include "core/game_state.h"
#include "door/door.h"

namespace {

constexpr std::size_t bulletin_lines = 100;
constexpr std::size_t line_width = 80;
static_assert(bulletin_size == bulletin_lines * line_width);
constexpr const char* month_names[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Dates compare as year x 10000 + month x 100 + day; "Mmm dd yyyy" with the month by name.
long date_key(const char* text) {
  char date[12];
  std::snprintf(date, sizeof date, "%.11s", text);
  // Text shorter than eleven characters gives 0, which sorts before every real date, so a last
  // call date that was not filled in does not hold the bulletin back.
  if (std::strlen(date) < 11) return 0;
  int month = 0;
  for (int m = 0; m < 12; ++m) {
    if (std::strncmp(date, month_names[m], 3) == 0) month = m + 1;
  }
  // atol skips a padding space before the day and stops at the one after it: "Jan 15 2024" gives
  // 20240000 + 100 + 15 = 20240115.
  return std::atol(date + 7) * 10000 + month * 100 + std::atol(date + 4);
}

// The star date the message base shows times in.
std::string star_date(std::uint32_t time) {
  const MessageBase* base = message_base();
  char text[40] = "";
  if (base != nullptr && base->time_text != nullptr) base->time_text(time, text, sizeof text);
  return text;
}

// Prints each non-empty line until the reader chooses Stop.
void show_lines(const char* text) {
  for (std::size_t line = 0; line < bulletin_lines; ++line) {
    const char* start = text + line * line_width;
    if (*start == '\0') continue;
    char shown[line_width + 3];
    // A line of 80 characters fills its field without a terminator, so the field width bounds the
    // length; the three extra bytes hold the line break and the null.
    std::snprintf(shown, sizeof shown, "%.*s\r\n", static_cast<int>(strnlen(start, line_width)),
                  start);
    if (paged_print(shown, 3, false) != 0) return;
  }
}

}  // namespace

void show_bulletin(bool only_if_new) {
  const std::unique_ptr<char[]> text(new (std::nothrow) char[bulletin_size]);
  if (!text) fatal_error("Could not allocate enough memory for the bulletin.");
  std::uint32_t saved_time = 0;
  if (!read_bulletin(bulletin_file, text.get(), bulletin_size, saved_time)) return;
  const std::time_t when = saved_time;
  std::tm parts{};
  localtime_r(&when, &parts);
  char real_date[16];
  std::snprintf(real_date, sizeof real_date, "%s %2u %4u", month_names[parts.tm_mon],
                static_cast<unsigned>(parts.tm_mday), static_cast<unsigned>(parts.tm_year + 1900));
  // Strictly earlier: the text carries no time of day, so a bulletin saved on the day of the last
  // call is shown.
  if (only_if_new && date_key(real_date) < date_key(game().roster.last_call_date)) return;

  clear_screen();
  paged_print("", 15, true);
  char title[64];
  std::snprintf(title, sizeof title, "%sSysop's Opening Bulletin", colour_code(15));
  print_centered(title, 0);
  char updated[128];
  std::snprintf(updated, sizeof updated,
                "Last updated: %s                  (Real world date: %s)\r\n",
                star_date(saved_time).c_str(), real_date);
  if (paged_print("\r\n", 15, false) == 0 && paged_print("\r\n", 15, false) == 0 &&
      paged_print("\r\n", 15, false) == 0 && paged_print(updated, 7, false) == 0 &&
      paged_print("\r\n", 7, false) == 0) {
    show_lines(text.get());
  }
  door_printf("\r\n");
  press_any_key("", "");
}
