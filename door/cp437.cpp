/*
 * Turns a CP437 byte into UTF-8 by looking it up in one of two constant tables, split at 128. The
 * pointers returned refer to static storage, so they stay valid and are not to be freed.
 */
#include "cp437.h"

#include <array>

namespace {

// Entry i is byte 128 + i, so the order is the mapping: 0xb0 is entry 48, the first of the fourth
// row.
constexpr std::array<const char*, 128> upper_half = {
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", "\u00a0",
};

// One NUL-terminated string per ASCII byte, so the lower half needs no copying either.
constexpr std::array<std::array<char, 2>, 128> make_lower_half() {
  std::array<std::array<char, 2>, 128> table{};
  for (int c = 0; c < 128; ++c) table[static_cast<std::size_t>(c)] = {static_cast<char>(c), 0};
  return table;
}

constexpr auto lower_half = make_lower_half();

}  // namespace

const char* cp437_to_utf8(unsigned char c) {
  // Byte 0 gives an empty string, since its text is its own terminator.
  if (c < 128) return lower_half[c].data();
  return upper_half[c - 128u];
}
