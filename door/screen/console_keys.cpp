#include "door/screen/console_keys.h"

#include "door/input/key_reader.h"
#include "door/input/key_wait.h"
#include "door/screen/console.h"
#include "door/screen/console_internal.h"

namespace {

key_reader& local_keys() {
  static key_reader reader;
  reader.attach(local_keyboard_fd(console_fd(), caller_line()));
  return reader;
}

}  // namespace

namespace console {

int input_fd() { return local_keys().fd(); }
bool key_waiting() { return local_keys().key_waiting(); }
int read_key() { return local_keys().read_key(); }

}  // namespace console
