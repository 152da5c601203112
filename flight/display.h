#pragma once

// The tactical display: the background frame, the 19 by 19 map centred on the ship, the object
// list, the status fields, the message window (rows 15-19 from column 45) and the page window
// that replaces the map for listings. Only fields whose shown value changed are sent again.

inline constexpr int command_column = 47;
inline constexpr int command_row = 21;

// The frame, the ship's name, a world tick that draws every field, and the message window.
void full_redraw();
// Builds the map and the object letters from the object table (a world tick's step 3).
void rebuild_map();
// Sends every field, map cell and object-list line that differs from what was drawn.
void draw_changes();
// Forgets what the status fields showed, so the next draw_changes sends all of them.
void forget_shown_fields();
// Puts the map back after a page: blank dots, a rebuild and the changes.
void restore_map();

void print_field(int column, int row, const char* text, int colour);
void print_blinking(int column, int row, const char* text, int colour);

void clear_messages();
// Line 0-4 of the message window; the text is cut to the line's width.
void set_message(int line, const char* format, ...) __attribute__((format(printf, 2, 3)));
void show_messages(int colour);

void page_begin(int kind);
void page_line(const char* text);
void page_fill();
void page_end();
// The prompt on the command row for the Enter that goes on with a listing.
void prompt_for_enter();
// After the last page: sticky pages stay, otherwise the prompt waits for one more Enter.
void finish_listing();

// Refreshes the star date text from the local time and the galaxy's year.
void show_star_date();

// Draws flight-r (map) or flight-s (page) for the graphics mode; a missing frame is fatal.
void show_screen_file(bool page_variant);
