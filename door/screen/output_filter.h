#pragma once

#include <cstddef>
#include <string>

// Leaves out of the caller's byte stream what would change nothing on the caller's terminal: a
// colour already in force, a clear of a screen just cleared, a cursor placement that another
// replaces before anything is drawn; and it writes over a counter's erased characters instead
// of blanking each one first. Every terminal ends up as the full stream would leave it.
class output_filter {
 public:
  // Takes the next byte of the stream; what may be sent now is appended to out.
  void put(unsigned char c, std::string& out);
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

  std::string sequence_;  // an escape sequence still being read
  std::string move_;      // a cursor placement not yet sent
  int column_ = -1;       // the caller's cursor column, -1 where it depends on the terminal
  bool just_cleared_ = false;
  bool colours_known_ = false;
  colours colours_;
  // A run of erased characters (backspace, blank, backspace each) not yet sent.
  int erase_step_ = 0;     // bytes of the next backspace, blank, backspace seen so far
  int erase_column_ = -1;  // where the run started
  int erased_ = 0;
  int written_over_ = 0;  // characters since written into the erased cells
};
