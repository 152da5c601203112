/*
 * Breaks a time into local calendar parts and formats them as a star date, for message stamps with
 * the time of day in front. Both public functions go through date_of, so they show the same date
 * for the same moment.
 */
#include "core/star_date.h"

#include <cstdio>

#include "core/game_state.h"

namespace {

std::tm local_time(std::time_t when) {
  std::tm parts{};
  localtime_r(&when, &parts);
  return parts;
}

std::string date_of(const std::tm& t) {
  // At 13:45 the watch is 13 / 2 + 1 = 7 and the span (60 + 45) / 4 + 1 = 27.
  const auto watch = static_cast<unsigned>(t.tm_hour / 2 + 1);
  const auto span = static_cast<unsigned>(((t.tm_hour % 2) * 60 + t.tm_min) / 4 + 1);
  const auto day = static_cast<unsigned>((t.tm_year - game().galaxy_year) * 366 + t.tm_yday + 2400);
  char text[32];
  std::snprintf(text, sizeof text, "%2u/%02u/%-5u", watch, span, day);
  return text;
}

}  // namespace

std::string star_date_text(std::time_t when) { return date_of(local_time(when)); }

std::string stamped_star_date(std::time_t when) {
  const std::tm t = local_time(when);
  char time_of_day[8];
  std::snprintf(time_of_day, sizeof time_of_day, "%02u:%02u ", static_cast<unsigned>(t.tm_hour),
                static_cast<unsigned>(t.tm_min));
  return time_of_day + date_of(t);
}
