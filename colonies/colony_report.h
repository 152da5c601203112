#pragma once

#include <string>
#include <vector>

// Tells a colony's owner what happened there while nobody was looking: a message from the
// Imperial Hyperwave Channels to the owner's slot, one text line per entry.
void send_colony_report(int owner_slot, const std::vector<std::string>& lines);

// While one lives, colony reports wait in memory and go out, in the order sent, when the
// outermost ends: a pass that holds the whole colony file keeps the message base's locks and
// disk writes out of that hold, which other nodes' colony steps wait behind.
class held_colony_reports {
 public:
  held_colony_reports();
  ~held_colony_reports();
  held_colony_reports(const held_colony_reports&) = delete;
  held_colony_reports& operator=(const held_colony_reports&) = delete;
};

// The full report of the current colony, brought up to date first: on the screen until the
// player presses Enter, or (to_file) written without colour codes to "S%dP%d.DAT" with its
// system and planet; a file that cannot be made is logged and skipped.
void colony_report(bool to_file);
// The report of colony number written to path, as colony_report(true) writes it; false (and
// logged) when the file cannot be made.
bool write_colony_report(int number, const char* path);
