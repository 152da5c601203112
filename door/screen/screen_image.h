#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// The screen the door's bytes leave on an 80 x 24 ANSI terminal, characters and colours, kept
// so that a terminal that comes late can be shown all of it at once.
class screen_image {
 public:
  static constexpr int columns = 80;
  static constexpr int rows = 24;

  void feed(const char* bytes, std::size_t count);
  // Bytes that draw the whole screen as it stands, whatever the terminal showed before.
  std::string redraw() const;

 private:
  struct attributes {
    std::int8_t foreground = -1;  // ANSI colour 0-7; -1 the terminal's default
    std::int8_t background = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool operator==(const attributes&) const = default;
  };
  struct cell {
    unsigned char character = ' ';
    attributes look;
    bool operator==(const cell&) const = default;
  };

  void put_text(unsigned char c);
  void put_control(unsigned char c);
  void take_sequence_byte(unsigned char c);
  void apply_sequence(unsigned char final);
  void apply_colours();
  void erase(int from_row, int from_column, int to_row, int to_column);
  void line_feed();
  int parameter(int index, int fallback) const;
  static void append_colours(const attributes& look, std::string& out);

  std::array<std::array<cell, columns>, rows> cells_{};
  attributes look_;
  int row_ = 0;
  int column_ = 0;
  bool wrap_pending_ = false;
  bool cursor_hidden_ = false;
  int saved_row_ = 0;
  int saved_column_ = 0;
  attributes saved_look_;
  enum class parse : std::uint8_t { text, escape, sequence } state_ = parse::text;
  bool private_sequence_ = false;
  std::array<int, 8> params_{};
  int param_count_ = 0;
};
