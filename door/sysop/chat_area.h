#pragma once

// One half of the chat screen: nine lines of up to 80 characters and the typist's cursor.
struct chat_area {
  static constexpr int rows = 9;
  static constexpr int width = 80;

  int top_row = 0;
  int colour = 7;
  char lines[rows][width + 1] = {};
  int column = 0;
  int line = 0;

  // Writes the area's lines in its rows.
  void draw() const;
  // Acts on one typed key (the cursor is at the area's cursor place first).
  void type(int key);

 private:
  void clear();
  void put_character(char c);
  // Starts the next line with carried text at its start, scrolling below the ninth line.
  void next_line(const char* carried);
  void place_cursor() const;
};
