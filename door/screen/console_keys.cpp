#include "door/screen/console_keys.h"

#include "door/input/key_reader.h"
#include "door/input/key_wait.h"
#include "door/screen/console.h"
#include "door/screen/console_internal.h"
#include "door/sysop/node_console.h"

namespace {

key_reader& local_keys() {
  static key_reader reader;
  static unsigned console_generation = 0;
  const int fd = local_keyboard_fd(console_fd(), caller_line());
  // A new sysop console may reuse the descriptor number of the last one.
  if (node_console_generation() != console_generation) {
    console_generation = node_console_generation();
    reader.attach(-1);
  }
  reader.attach(fd);
  return reader;
}

}  // namespace

namespace console {

int input_fd() { return local_keys().fd(); }
bool key_waiting() { return local_keys().key_waiting(); }
int read_key() { return local_keys().read_key(); }

}  // namespace console
