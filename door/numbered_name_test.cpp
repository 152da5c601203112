/*
 * Runs numbered_name over a table of patterns, checking both its result and, where a name is
 * expected, the text it wrote.
 */
#include "door/numbered_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(numbered_name, ReplacesTheOneNumberSlotAndRefusesEverythingElse) {
  const struct {
    const char* pattern;
    int number;
    std::size_t size;
    const char* expected;  // nullptr: refused
  } cases[] = {
      {"VLNode%d.SCK", 12, 32, "VLNode12.SCK"},
      {"COM%d", 3, 32, "COM3"},
      {"%d", -1, 32, "-1"},
      {"VLNode%d.SCK", 12, 12, nullptr},  // one short of the terminator
      {"VLNode.SCK", 1, 32, nullptr},
      {"VL%s%d", 1, 32, nullptr},
      {"VL%d%n", 1, 32, nullptr},
      {"VL%d%d", 1, 32, nullptr},
      {nullptr, 1, 32, nullptr},
  };
  for (const auto& c : cases) {
    // The size passed on must not exceed these 32 bytes, as it is all numbered_name is told about
    // the buffer.
    char name[32] = "untouched";
    const bool made = numbered_name(c.pattern, c.number, name, c.size);
    // A std::string cannot be built from a null pointer.
    const std::string label = c.pattern == nullptr ? "(none)" : c.pattern;
    EXPECT_EQ(made, c.expected != nullptr) << label;
    if (c.expected != nullptr) {
      EXPECT_STREQ(name, c.expected) << label;
    }
  }
}

}  // namespace
