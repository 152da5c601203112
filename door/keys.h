/*
 * Declares the door's key input: reading and polling keys, editing a line, changing case and
 * waiting.
 */
#pragma once

#include <cstdint>

int get_key();
int poll_key();
int check_pause();
void input_line(char* buffer, int max_length, bool echo, const char* default_text, bool capitalise);
int get_key_from(const char* allowed, bool echo);
int to_upper(int c);
int to_lower(int c);
char* upper_string(char* text);
int door_delay(int seconds);
void set_time_warning_handler(void (*handler)(std::int16_t code));
