#pragma once

#include <cstdint>

// Keys from the local keyboard and, while a caller is online, the caller's line. Every wait
// here keeps the session guards: a lost carrier, three minutes without a key and the end of
// the caller's time end the door; five minutes before that end the caller is warned once.

// The next key (0-127), waiting as long as it takes. 0 for a sysop key the door handled.
int get_key();
// Runs the carrier and time guards once without waiting: 0 no key waiting, 1 a local key
// waiting, 2 a key from the caller waiting.
int poll_key();
// As poll_key, but blocks until a key is waiting or timeout_ms has passed.
int wait_for_key(std::int64_t timeout_ms);
// As wait_for_key, for a loop that reads its keys only once they are waiting (the flight):
// three minutes after idle_since (a time of day, its last key) the door ends as a key wait
// ends it.
int wait_for_key_watching_activity(std::int64_t timeout_ms, std::int32_t idle_since);
// Reads a waiting key, if any; Ctrl-S holds until Ctrl-Q, which is then returned. 0: none.
int check_pause();

// Waits for a key whose upper case is among allowed (any key when it is empty); with echo it
// is written back with a new line.
int get_key_from(const char* allowed, bool echo);

int to_upper(int c);
int to_lower(int c);
// Raises every character of text in place and returns it.
char* upper_string(char* text);

// Waits until queued output has left (while a caller is online), then the given seconds; a
// hang-up ends the wait, since nobody is left to wait for.
int door_delay(int seconds);
// Blocks for up to timeout_ms, until the caller's line (its bytes go to the line's ring) or
// other_fd (-1 for none) has input or the caller hangs up.
void wait_watching_line(std::int64_t timeout_ms, int other_fd);

// The game's handler for the time guard: called with -3 at the five-minute warning and with
// -4 just before the door ends because the time is used up.
void set_time_warning_handler(void (*handler)(std::int16_t code));

// Acts on a local key while a caller is online: receives the key as console::read_key gives
// it and returns what get_key returns for it (0 for a key it handled).
using sysop_key_handler = int (*)(int key);
void set_sysop_key_handler(sysop_key_handler handler);
// Reads one local key and passes it through the sysop key handler while a caller is online;
// otherwise characters come through with the top bit cleared and other keys give 0.
int read_local_key();
