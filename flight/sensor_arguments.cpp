/*
 * Turns the word typed after a sensor command into a star, planet or ship number. A single letter
 * is looked up in the object list, and only a word that is no such letter is read as digits. A
 * letter showing the wrong kind of object is refused, not tried as a number.
 */
#include "flight/sensor_arguments.h"

#include <cctype>
#include <cstddef>

#include "core/game_state.h"
#include "flight/commands.h"
#include "flight/movement_events.h"

namespace {

constexpr std::int16_t star_letter = 3;
constexpr std::int16_t planet_letter = 4;
// Missiles and probes are named by 1000 plus their owner's number.
constexpr int small_object_values = 1000;
constexpr int last_ship_number = 999;

bool all_digits(const char* word) {
  // The loop below would accept an empty word, so it is turned away here.
  if (word[0] == '\0') return false;
  for (const char* at = word; *at != '\0'; ++at) {
    if (std::isdigit(static_cast<unsigned char>(*at)) == 0) return false;
  }
  return true;
}

// A word of digits up to the highest value; no_argument for anything else.
int read_number(const char* word, int highest) {
  if (!all_digits(word)) return no_argument;
  const std::int32_t value = read_whole(word);
  return value <= highest ? value : no_argument;
}

}  // namespace

const letter_entry* letter_of(const char* word) {
  // The order matters: word[1] may be read only once word[0] is known not to be the terminator.
  if (word[0] == '\0' || word[1] != '\0') return nullptr;
  const int letter = std::toupper(static_cast<unsigned char>(word[0]));
  if (letter < 'A' || letter >= 'A' + letter_count) return nullptr;
  return &flight().display.letters[static_cast<std::size_t>(letter - 'A')];
}

int read_star_argument(const char* word) {
  const letter_entry* shown = letter_of(word);
  if (shown == nullptr) return read_number(word, star_count - 1);
  return shown->type == star_letter ? shown->id : no_argument;
}

int read_planet_argument(const char* word) {
  const letter_entry* shown = letter_of(word);
  if (shown == nullptr) return read_number(word, planets_per_system - 1);
  return shown->type == planet_letter ? shown->id : no_argument;
}

bool loaded_planet_exists(int planet) {
  // The number indexes the array unchecked, so callers pass one that read_planet_argument has
  // accepted.
  return game().system.planets[static_cast<std::size_t>(planet)].exists != 0;
}

int read_ship_argument(const char* word) {
  if (word[0] == '-') {
    // The limit keeps the result within 1000-1999: -12 gives 1012, and -1000 gives no_argument.
    const int k = read_number(word + 1, last_ship_number);
    return k == no_argument ? no_argument : small_object_values + k;
  }
  const letter_entry* shown = letter_of(word);
  if (shown == nullptr) return all_digits(word) ? read_whole(word) : no_argument;
  if (shown->type == ship_object) return shown->id;
  if (shown->type == missile_object || shown->type == probe_object) {
    return small_object_values + shown->id;
  }
  return no_argument;
}
