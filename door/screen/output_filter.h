#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Leaves out of the caller's byte stream what would change nothing on the caller's terminal: a
// colour already in force, a clear of a screen just cleared, a cursor placement that another
// replaces before anything is drawn; and it writes over a counter's erased characters instead
// of blanking each one first. Every terminal ends up as the full stream would leave it.
//
// Drawing that a clear screen erases before anyone could see it is dead: text, cursor moves,
// colours and erasing since the last flush, or since the last byte with an effect beyond the
// screen's cells (a bell, a mode, a saved cursor), when the clear is followed by a cursor
// placement. The sender of the stream takes it back (see drawing_dead()); the clear is then
// sent in the colours the dead bytes left, since it erases in the background in force, so
// dead bytes that changed the colours go only where those colours are known.
class output_filter {
 public:
  // Takes the next byte of the stream; what may be sent now is appended to out.
  void put(unsigned char c, std::string& out);
  // Takes the front of bytes as put() would each byte, while no byte of it ends a drawing or
  // begins one: plain text that passes as it is, and the inside of an escape sequence. Returns
  // how many bytes it took.
  std::size_t put_run(std::string_view bytes, std::string& out);
  // After put: the bytes sent since the drawing began (at the last run_start(), or at the last
  // restart_run()) are dead, and are to be taken back before what this put gave is sent.
  bool drawing_dead() const { return dead_; }
  // After put: where in what this put gave the drawing begins anew, after a byte that must stay
  // (std::string::npos: it goes on).
  std::size_t run_start() const { return run_start_; }
  // What was sent has been flushed: it stays, and the drawing begins anew from here.
  void restart_run();
  // Appends what is held back (a cursor placement, an erase), since the terminal is about to
  // be looked at: the door waits.
  void finish(std::string& out);
  // The terminal's colours and cursor column are no longer known (another program wrote to it).
  void forget();

 private:
  struct colours {
    bool bold = false;
    bool blink = false;
    int foreground = -1;  // -1: the terminal's default
    int background = -1;
    bool operator==(const colours&) const = default;
  };

  std::size_t put_plain(std::string_view bytes, std::string& out);
  std::size_t put_inside_sequence(std::string_view bytes);
  void take(unsigned char c, std::string& out);
  bool take_erase_step(unsigned char c, std::string& out);
  void release_erase_step(std::string& out);
  void add_erased_cell(std::string& out);
  bool take_over_erased(unsigned char c, std::string& out);
  void settle_erase(std::string& out);
  void take_sequence(std::string& out);
  void pass_unknown(std::string& out);
  bool take_colours();
  void apply_colour(int code);
  void send_move(std::string& out);
  void send_sequence(std::string& out);
  void send_text(unsigned char c, std::string& out);
  // A byte that must stay was just appended to out.
  void break_run(const std::string& out);
  void release_clear(std::string& out);
  void commit_clear(std::string& out);

  std::string sequence_;  // an escape sequence still being read
  std::string move_;      // a cursor placement not yet sent
  int column_ = -1;       // the caller's cursor column, -1 where it depends on the terminal
  bool just_cleared_ = false;
  bool colours_known_ = false;
  colours colours_;
  // A whole-screen clear held until the next byte shows whether a cursor placement follows.
  std::string clear_;
  bool dead_ = false;
  std::size_t run_start_ = std::string::npos;
  // The terminal's colours where the drawing began, and whether it has changed them since.
  bool run_colours_known_ = false;
  colours run_colours_;
  bool run_coloured_ = false;
  // A run of erased characters (backspace, blank, backspace each) not yet sent.
  int erase_step_ = 0;     // bytes of the next backspace, blank, backspace seen so far
  int erase_column_ = -1;  // where the run started
  int erased_ = 0;
  int written_over_ = 0;  // characters since written into the erased cells
};
