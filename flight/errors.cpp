/*
 * Turns a flight_error into a popup in the message window. The enum value is the index of its
 * text, so the enum in the header and the table here must change together. check_range joins a
 * test to its popup, so a command can simply return when it gets false.
 */
#include "flight/errors.h"

#include <iterator>

#include "flight/display.h"

namespace {

constexpr const char* error_texts[] = {
    "Unrecognized command",
    "You do not have that much",
    "Invalid amount",
    "Invalid banking option",
    "You do not have permission",
    "There is no colony here",
    "You do not have that many",
    "You cannot hold that many",
    "Invalid transfer option",
    "You don't have one",
    "Bad warp value",
    "Not enough torpedos",
    "Not enough missiles",
    "Unknown weapon type",
    "Bad star number",
    "Specify either fore or aft",
    "You can only page the Sysop",
    "No fuel present",
    "You aren't orbiting a planet",
    "Planet must be uninhabited",
    "Planet's hab. is too low",
    "System has not been probed",
    "You are in hyperspace",
    "No such planet",
    "There are no docks here",
    "You do not own them",
    "Not enough fuel",
    "No probes left",
    "This is not your colony",
    "This is your colony",
    "Unknown ship ID",
    "Radius must be 1-50",
    "Radius must be 1-300",
    "Radius must be 0-150",
    "Invalid tube number",
    "Invalid launcher number",
    "Bad heading value",
    "Must be a ship ID",
    "You have no bases",
    "Must be in hyperspace",
    "Bad target value",
    "Must be in normal space",
    "AutoNav is not on",
    "Destination non-existant",
};
// Compares the counts only, through the last enum value. Two texts in the wrong order still
// compile and would show the wrong message, so insert a new one at the same place in both lists.
static_assert(std::size(error_texts) == static_cast<std::size_t>(flight_error::no_destination) + 1);

}  // namespace

void show_error(flight_error error) {
  clear_messages();
  set_message(0, "\a>> %s <<", error_texts[static_cast<int>(error)]);
  show_messages(1);
}

bool check_range(std::int32_t low, std::int32_t high, std::int32_t value, flight_error error) {
  // Both limits are themselves allowed.
  if (value >= low && value <= high) return true;
  show_error(error);
  return false;
}
