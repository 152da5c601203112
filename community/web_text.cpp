/*
 * Runs names through one shared loop that converts, escapes or replaces each byte; JSON and HTML
 * differ only in the rule they pass to it.
 */
#include "community/web_text.h"

#include <cstdio>

#include "door/door.h"

namespace {

std::string escaped(std::string_view text, const char* (*rule)(unsigned char, char*)) {
  std::string out;
  out.reserve(text.size());
  char buffer[8];
  for (const char byte : text) {
    const auto c = static_cast<unsigned char>(byte);
    // High bytes are converted before the rule is asked, so a rule sees only codes below 0x80.
    if (c >= 0x80) {
      out += cp437_to_utf8(c);
    } else if (const char* special = rule(c, buffer)) {
      out += special;
    } else {
      out += c < 0x20 || c == 0x7f ? '?' : byte;
    }
  }
  return out;
}

// Null means the character needs no escape.
const char* json_rule(unsigned char c, char* buffer) {
  switch (c) {
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    case '<':
    case '>':
    case '&':
      std::snprintf(buffer, 8, "\\u%04x", c);
      return buffer;
    default:
      return nullptr;
  }
}

const char* html_rule(unsigned char c, char*) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&quot;";
    case '\'':
      return "&#39;";
    default:
      return nullptr;
  }
}

}  // namespace

std::string json_escaped(std::string_view text) { return escaped(text, json_rule); }

std::string html_escaped(std::string_view text) { return escaped(text, html_rule); }
