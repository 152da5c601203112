/*
 * Declares press_any_key, which takes two C strings and returns an int.
 */
#pragma once

int press_any_key(const char* prompt, const char* allowed);
