#pragma once

#include <string>

// One line of the message window, formatted like door_printf.
std::string report_line(const char* format, ...) __attribute__((format(printf, 1, 2)));
