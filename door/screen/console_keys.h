#pragma once

// The local keyboard: keys typed at the terminal the door runs on (console.h); none arrive
// when there is no terminal.
namespace console {

// Descriptor to poll for local keys; -1 when there is no console.
int input_fd();
// A decoded key is waiting (bytes already read or readable now).
bool key_waiting();
// A decoded key is waiting from what is read or what the last wait found readable; for a
// loop that waits on input_fd() itself, so a key costs one poll.
bool key_arrived();
// The wait just found input_fd() readable.
void note_readable();
// The next key: a character, or one of the extended codes below for function keys.
int read_key();

// Function and arrow keys of the local keyboard arrive as these codes.
enum extended_key : int {
  key_f1 = 0x13b,
  key_f2,
  key_f3,
  key_f4,
  key_f5,
  key_f6,
  key_f7,
  key_f8,
  key_f9,
  key_f10,
  key_alt_f1 = 0x168,
  key_left = 0x14b,
  key_right = 0x14d,
  key_up = 0x148,
  key_down = 0x150,
};

}  // namespace console
