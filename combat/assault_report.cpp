/*
 * Collects the lines of a battle for both sides and words the counts in them. A page line is
 * stored and shown at once, while transcript lines wait until transcript_message puts the heading
 * in front.
 */
#include "combat/assault_report.h"

#include <cstdio>
#include <utility>

battle_report::battle_report(std::function<void(const char*)> show_page)
    : show_page_(std::move(show_page)) {}

void battle_report::page(const std::string& line) {
  page_.push_back(line);
  // An empty std::function would throw when called, so a report without a display only stores its
  // lines.
  if (show_page_) show_page_(line.c_str());
}

void battle_report::transcript(const std::string& line) { transcript_.push_back(line); }

void battle_report::both_blank() {
  page("");
  transcript("");
}

std::string counted(long count, const char* none, const char* one, const char* many) {
  if (count == 0 && none != nullptr) return none;
  if (count == 1) return one;
  // many needs exactly one %ld, and text beyond 95 characters is cut off. none and one are
  // returned as they stand.
  char text[96];
  std::snprintf(text, sizeof text, many, count);
  return text;
}

std::string counted(long count, const char* one, const char* many) {
  return counted(count, nullptr, one, many);
}

std::vector<std::string> transcript_message(const char* colony_name, int system, int planet,
                                            const char* captain_name,
                                            const std::vector<std::string>& transcript) {
  char first[96];
  char second[96];
  std::snprintf(first, sizeof first, "Colony %s (Star %d, Planet %d) has been", colony_name, system,
                planet);
  std::snprintf(second, sizeof second,
                "attacked by Captain %s!  Transcript follows:", captain_name);
  std::vector<std::string> lines = {first, second, ""};
  lines.insert(lines.end(), transcript.begin(), transcript.end());
  return lines;
}
