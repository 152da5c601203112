/*
 * Runs a split-screen chat by handing each key to the typist's own area. sysop_chat draws the
 * screen, then routes keys by the source wait_for_key reports until ESC at the local keyboard or
 * the loss of the console. Both areas write to one terminal, so chat_screen remembers who typed
 * last and switches colour in between.
 */
#include "door/sysop/sysop_chat.h"

#include "door/caller.h"
#include "door/door_state.h"
#include "door/input/clock.h"
#include "door/input/key_codes.h"
#include "door/input/keys.h"
#include "door/screen/console_keys.h"
#include "door/screen/output.h"
#include "door/sysop/chat_area.h"
#include "door/sysop/sysop_flags.h"

namespace {

constexpr std::int32_t seconds_per_day = 86400;
constexpr std::int64_t longest_key_wait_ms = 60 * 1000;

struct chat_screen {
  chat_area caller;
  chat_area sysop;
  int frame_colour = 7;
  const chat_area* last_typist = nullptr;

  void draw() {
    clear_screen();
    door_printf("%s", colour_code(frame_colour));
    move_cursor(0, 9);
    draw_rule(false);
    print_centered("[^L] Clear your screen   [^R] Redraw entire screen", 10);
    move_cursor(0, 11);
    draw_rule(true);
    move_cursor(0, 21);
    draw_rule(false);
    print_centered("[^L] Clear your screen   [^R] Redraw entire screen   [ESC] End chat", 22);
    door_printf("%s", colour_code(caller.colour));
    caller.draw();
    door_printf("%s", colour_code(sysop.colour));
    sysop.draw();
    // The sysop's colour was sent last, so the caller's next key has to send its own again, also
    // after a redraw.
    last_typist = &sysop;
  }

  void type(chat_area& area, int key) {
    if (key == key_ctrl('R')) {
      draw();
      return;
    }
    if (last_typist != &area) door_printf("%s", colour_code(area.colour));
    last_typist = &area;
    area.type(key);
  }
};

}  // namespace

bool chat_happened() { return sysop_flags_of_process().chat_happened; }

void set_chat_happened(bool happened) { sysop_flags_of_process().chat_happened = happened; }

std::int32_t sysop_chat(int sysop_colour, int caller_colour, int frame_colour) {
  if (!caller_online()) return 0;
  chat_screen screen;
  screen.caller.top_row = 0;
  screen.caller.colour = caller_colour;
  screen.sysop.top_row = 12;
  screen.sysop.colour = sysop_colour;
  screen.frame_colour = frame_colour;
  const std::int32_t start = seconds_since_midnight();
  screen.draw();
  // A sysop console that went away cannot end the chat with ESC; the chat ends with it.
  while (console::input_fd() >= 0) {
    const int source = wait_for_key(longest_key_wait_ms);
    if (source == 1) {
      const int key = read_local_key();
      if (key == key_escape) break;
      screen.type(screen.sysop, key);
    } else if (source == 2) {
      screen.type(screen.caller, get_key());
    }
  }
  move_cursor(0, 23);
  door_printf("%s\r\n\r\nReturning to program...\r\n\r\n", colour_code(15));
  std::int32_t spent = seconds_since_midnight() - start;
  // The time of day restarts at midnight: a chat from 86390 to 20 gives -86370, and adding a day
  // makes it 30.
  if (spent < 0) spent += seconds_per_day;
  door_state& door = door_state_of_process();
  // Moving both ends by the same amount keeps the session's allowed length unchanged.
  door.start_time += spent;
  door.end_time += spent;
  // Set only after the loop, since reading a local key clears the flag.
  set_chat_happened(true);
  return spent;
}
