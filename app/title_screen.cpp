/*
 * Paints the opening screen in layers: scattered stars first, then the large letters and the
 * burst, then the version line, and finally waits for a key. The pictures are tables of text
 * pieces with fixed positions, each held in a plain and an IBM form, and the graphics mode picks
 * the form. Blanks inside a piece are skipped instead of printed, so the order of the layers
 * matters and the stars show through the gaps.
 */
#include "app/title_screen.h"

#include <cstdio>

#include "app/product.h"
#include "door/door.h"

namespace {

// One piece of a picture. Both forms start at the same column and row, so their leading blanks
// must line up the shapes.
struct placed_text {
  int column;
  int row;
  const char* plain;
  const char* ibm;
};

// Box-drawing characters of the IBM PC character set.
#define V_BAR "\xba"
// These are macros so that neighbouring literals join into one string. Keeping each escape in its
// own literal also stops a hex escape from swallowing a following hex digit.
#define CORNER_LOWER_LEFT "\xc8"
#define CORNER_UPPER_RIGHT "\xbb"
#define CORNER_UPPER_LEFT "\xc9"
#define CORNER_LOWER_RIGHT "\xbc"
#define H_BAR "\xcd"
#define THIN_V "\xb3"
#define THIN_H "\xc4"

constexpr placed_text letter_v[] = {
    {32, 2, "|       |", V_BAR "       " V_BAR},
    {32, 3, "|       |", V_BAR "       " V_BAR},
    {32, 4, "|       |", V_BAR "       " V_BAR},
    {32, 5, "\\       /",
     CORNER_LOWER_LEFT CORNER_UPPER_RIGHT "     " CORNER_UPPER_LEFT CORNER_LOWER_RIGHT},
    {32, 6, " |     |", " " V_BAR "     " V_BAR},
    {32, 7, " \\     /",
     " " CORNER_LOWER_LEFT CORNER_UPPER_RIGHT "   " CORNER_UPPER_LEFT CORNER_LOWER_RIGHT},
    {32, 8, "  \\   /",
     "  " CORNER_LOWER_LEFT CORNER_UPPER_RIGHT " " CORNER_UPPER_LEFT CORNER_LOWER_RIGHT},
    {32, 9, "   \\_/", "   " CORNER_LOWER_LEFT H_BAR CORNER_LOWER_RIGHT},
};

constexpr placed_text letter_l[] = {
    {42, 2, "|", V_BAR}, {42, 3, "|", V_BAR},
    {42, 4, "|", V_BAR}, {42, 5, "|", V_BAR},
    {42, 6, "|", V_BAR}, {42, 7, "|", V_BAR},
    {42, 8, "|", V_BAR}, {42, 9, "+------", CORNER_LOWER_LEFT H_BAR H_BAR H_BAR H_BAR H_BAR H_BAR},
};

// The centre is column 45: the asterisk is the third character from column 43, and the IBM strokes
// follow one blank from column 44.
constexpr placed_text star_burst[] = {
    {44, 3, "\\|/", " " THIN_V " "},
    {43, 4, "--*--", "-" THIN_H "*" THIN_H "-"},
    {44, 5, "/|\\", " " THIN_V " "},
};

struct star {
  int column;
  int row;
};

// The star at column 36, row 2 lies between the strokes of the first letter, at columns 32 and 40,
// and stays visible because blanks are not printed.
constexpr star star_field[] = {{75, 1},  {36, 2},  {7, 3},   {56, 4},  {21, 5},  {30, 7},
                               {11, 8},  {49, 8},  {69, 8},  {14, 13}, {67, 14}, {4, 19},
                               {22, 20}, {45, 20}, {71, 21}, {51, 22}};

// Writes text from column on row but moves over its blanks, so the stars behind them stay.
void draw_over_stars(int column, int row, const char* text) {
  for (int start = 0; text[start] != '\0';) {
    if (text[start] == ' ') {
      ++start;
      continue;
    }
    int end = start;
    while (text[end] != '\0' && text[end] != ' ') ++end;
    move_cursor(column + start, row);
    // The precision limits the output to the current run, as the text itself goes on past it.
    door_printf("%.*s", end - start, text + start);
    start = end;
  }
}

template <std::size_t n>
void draw(const placed_text (&parts)[n], int colour) {
  // The colour is sent once for the whole picture, since draw_over_stars sends none of its own.
  door_printf("%s", colour_code(colour));
  for (const placed_text& part : parts) {
    draw_over_stars(part.column, part.row, graphics_mode() == 0 ? part.plain : part.ibm);
  }
}

}  // namespace

void show_title_screen() {
  clear_screen();
  for (const star& s : star_field) {
    move_cursor(s.column, s.row);
    door_printf("%s.", colour_code(roll_dice(1, 15)));
  }
  door_printf("%s", colour_code(7));
  draw(letter_v, 11);
  draw(letter_l, 11);
  draw(star_burst, 14);
  char line[120];
  std::snprintf(line, sizeof line, "%s Version %s  -  %s ", colour_code(15), product_version,
                product_date);
  print_centered(line, 11);
  door_printf("%s", colour_code(7));
  press_any_key("", "");
}
