#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Turns the bytes a caller's terminal sends into keys (1-255). Backspace may come as DEL;
// Enter as CR, as CR LF or CR NUL (the telnet newline) or as a lone LF; NUL carries nothing.
// A UTF-8 sequence becomes its character of the IBM PC set, or nothing at all when the set
// lacks it. Any other byte keeps its lower seven bits, except on a line known to speak UTF-8,
// where the bytes of a broken sequence are dropped.
class caller_key_decoder {
 public:
  void set_utf8_line(bool on) { utf8_line_ = on; }
  void feed(std::uint8_t byte);
  bool has_key() const { return ready_count_ > 0; }
  // The oldest decoded key, or 0 when there is none.
  int take_key();
  // A UTF-8 sequence has begun whose rest has not arrived yet.
  bool partial() const { return held_count_ > 0; }
  // The rest of the begun sequence is not coming: its bytes count as they stand.
  void give_up();

 private:
  void feed_single(std::uint8_t byte);
  void complete_sequence();
  void put(int key);

  bool utf8_line_ = false;
  bool after_cr_ = false;
  std::array<std::uint8_t, 4> held_{};
  std::size_t held_count_ = 0;
  std::size_t held_needed_ = 0;
  std::array<int, 8> ready_{};
  std::size_t ready_first_ = 0;
  std::size_t ready_count_ = 0;
};
