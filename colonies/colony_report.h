#pragma once

#include <string>
#include <vector>

// Tells a colony's owner what happened there while nobody was looking: a message from the
// Imperial Hyperwave Channels to the owner's slot, one text line per entry.
void send_colony_report(int owner_slot, const std::vector<std::string>& lines);
