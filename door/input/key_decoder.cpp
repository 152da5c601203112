#include "door/input/key_decoder.h"

#include "door/input/key_codes.h"
#include "door/screen/console_keys.h"

namespace {

constexpr int incomplete = -1;
// Longer runs are no key this decoder knows; they are dropped as one unknown key.
constexpr std::size_t longest_sequence = 16;
constexpr int alt_modifier = 3;

struct decoded {
  int key;
  std::size_t used;
};

// The numbers of ESC [ n ~.
int numbered_key(int number) {
  if (number >= 11 && number <= 15) return console::key_f1 + (number - 11);
  if (number >= 17 && number <= 21) return console::key_f6 + (number - 17);
  return 0;
}

// The final letter of ESC [ x and ESC O x.
int lettered_key(unsigned char letter) {
  switch (letter) {
    case 'A':
      return console::key_up;
    case 'B':
      return console::key_down;
    case 'C':
      return console::key_right;
    case 'D':
      return console::key_left;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return console::key_f1 + (letter - 'P');
    default:
      return 0;
  }
}

// Only Alt-F1 has a code of its own; other modified keys have no character.
int with_modifier(int key, int modifier) {
  if (modifier <= 1) return key;
  return modifier == alt_modifier && key == console::key_f1 ? console::key_alt_f1 : 0;
}

// ESC [ [ A-E: the Linux console's F1-F5.
decoded linux_function_key(const unsigned char* bytes, std::size_t count) {
  if (count < 4) return {incomplete, 0};
  const unsigned char letter = bytes[3];
  return {letter >= 'A' && letter <= 'E' ? console::key_f1 + (letter - 'A') : 0, 4};
}

// ESC [ parameters intermediates final.
decoded control_sequence(const unsigned char* bytes, std::size_t count) {
  if (count > 2 && bytes[2] == '[') return linux_function_key(bytes, count);
  int parameters[2] = {0, 0};
  int index = 0;
  std::size_t i = 2;
  for (; i < count && bytes[i] >= 0x30 && bytes[i] <= 0x3f; ++i) {
    if (bytes[i] == ';') {
      ++index;
    } else if (index < 2 && bytes[i] >= '0' && bytes[i] <= '9' && parameters[index] < 1000) {
      parameters[index] = parameters[index] * 10 + (bytes[i] - '0');
    }
  }
  while (i < count && bytes[i] >= 0x20 && bytes[i] <= 0x2f) ++i;
  if (i >= count) return {i < longest_sequence ? incomplete : 0, i};
  if (bytes[i] < 0x40 || bytes[i] > 0x7e) return {0, i};
  const int key = bytes[i] == '~' ? numbered_key(parameters[0]) : lettered_key(bytes[i]);
  return {with_modifier(key, parameters[1]), i + 1};
}

// ESC O x: function keys, arrows and the keypad in application mode.
decoded single_shift(const unsigned char* bytes, std::size_t count) {
  if (count < 3) return {incomplete, 0};
  const unsigned char letter = bytes[2];
  if (letter >= 'p' && letter <= 'y') return {'0' + (letter - 'p'), 3};
  if (letter == 'M') return {13, 3};
  return {lettered_key(letter), 3};
}

decoded escape_sequence(const unsigned char* bytes, std::size_t count) {
  if (count < 2) return {incomplete, 0};
  if (bytes[1] == '[') return control_sequence(bytes, count);
  if (bytes[1] == 'O') return single_shift(bytes, count);
  if (bytes[1] != key_escape) return {0, 2};  // Alt with a character key
  // ESC before a whole sequence is how some terminals send Alt with a function key.
  if (count < 3) return {incomplete, 0};
  if (bytes[2] != '[' && bytes[2] != 'O') return {key_escape, 1};
  const decoded inner = escape_sequence(bytes + 1, count - 1);
  if (inner.key == incomplete) return inner;
  return {with_modifier(inner.key, alt_modifier), inner.used + 1};
}

}  // namespace

int decode_key(const unsigned char* bytes, std::size_t count, bool more_may_come,
               std::size_t* used) {
  *used = 0;
  if (count == 0) return incomplete;
  if (bytes[0] != key_escape) {
    *used = 1;
    return bytes[0] == key_delete ? key_backspace
                                  : bytes[0];  // the terminal's Backspace key sends DEL
  }
  decoded result = escape_sequence(bytes, count);
  if (result.key == incomplete && !more_may_come) {
    result = count == 1 || bytes[1] == key_escape ? decoded{key_escape, 1} : decoded{0, count};
  }
  *used = result.key == incomplete ? 0 : result.used;
  return result.key;
}
