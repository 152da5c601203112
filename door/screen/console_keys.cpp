#include "door/screen/console_keys.h"

#include "door/input/key_reader.h"
#include "door/input/key_wait.h"
#include "door/screen/console.h"
#include "door/screen/console_internal.h"
#include "door/sysop/node_console.h"

namespace {

struct local_keyboard {
  key_reader reader;
  unsigned console_generation = 0;
  // What the reader's descriptor was chosen from, so that it is chosen again only on a change.
  int console = -1;
  int line = -1;
};

key_reader& local_keys() {
  static local_keyboard keyboard;
  const int console = console_fd();
  const connection* line = caller_line();
  const int line_fd = line == nullptr ? -1 : line->input_fd();
  // A new sysop console may reuse the descriptor number of the last one.
  if (node_console_generation() != keyboard.console_generation) {
    keyboard.console_generation = node_console_generation();
    keyboard.reader.attach(-1);
  } else if (console == keyboard.console && line_fd == keyboard.line) {
    return keyboard.reader;
  }
  keyboard.console = console;
  keyboard.line = line_fd;
  keyboard.reader.attach(local_keyboard_fd(console, line));
  return keyboard.reader;
}

}  // namespace

namespace console {

int input_fd() { return local_keys().fd(); }
bool key_waiting() { return local_keys().key_waiting(); }
bool key_arrived() { return local_keys().key_arrived(); }
void note_readable() { local_keys().note_readable(); }
int read_key() { return local_keys().read_key(); }

}  // namespace console
