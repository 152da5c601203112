/*
 * Runs the world check and prints its result. check_world loads the files first because the link
 * check works on the loaded image, and its three steps add to one world_findings, none of them
 * stopping for an earlier problem. print_world_report then groups that list by file.
 */
#include "core/world/world_check.h"

#include <cstdarg>
#include <map>

#include "core/world/world_image.h"

void world_findings::add(const char* file, const char* format, ...) {
  char text[256];
  std::va_list arguments;
  va_start(arguments, format);
  // Text longer than 255 characters is cut to fit the buffer.
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  found.push_back({file, text});
}

std::vector<world_problem> check_world(const game_settings& s) {
  world_findings findings;
  const world_image world = read_world_image(s, findings);
  check_world_links(world, findings);
  check_message_base(s, findings);
  return findings.problems();
}

bool print_world_report(std::FILE* out, const std::vector<world_problem>& problems) {
  if (problems.empty()) {
    std::fprintf(out, "The world is sound.\n");
    return true;
  }
  // The map sorts the files by name, while the texts of one file keep the order they were found
  // in.
  std::map<std::string, std::vector<std::string>> by_file;
  for (const world_problem& problem : problems) by_file[problem.file].push_back(problem.text);
  for (const auto& [file, texts] : by_file) {
    std::fprintf(out, "%s:\n", file.c_str());
    for (const std::string& text : texts) std::fprintf(out, "  %s\n", text.c_str());
  }
  std::fprintf(out, "%zu problem%s found.\n", problems.size(), problems.size() == 1 ? "" : "s");
  return false;
}
