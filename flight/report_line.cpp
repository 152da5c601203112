/*
 * Formats one line into a fixed buffer; text past 127 characters is cut off.
 */
#include "flight/report_line.h"

#include <cstdarg>
#include <cstdio>

std::string report_line(const char* format, ...) {
  char text[128];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  return text;
}
