/*
 * Checks the counts on both sides of each class limit, such as 11 and 12, and the exception at 3.
 */
#include "core/ship_class.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ship_class_name, names_by_hull_count) {
  const struct {
    int hulls;
    const char* name;
  } cases[] = {
      {0, "Destroyer"},       {2, "Destroyer"},    {3, "Scout"},        {4, "Destroyer"},
      {5, "Destroyer"},       {6, "Cruiser"},      {11, "Cruiser"},     {12, "Battle Cruiser"},
      {24, "Battle Cruiser"}, {25, "Battleship"},  {50, "Battleship"},  {51, "Dreadnought"},
      {99, "Dreadnought"},    {100, "Battlestar"}, {500, "Battlestar"},
  };
  // The std::string makes the comparison go by text, not by pointer.
  for (const auto& c : cases) EXPECT_EQ(std::string(ship_class_name(c.hulls)), c.name) << c.hulls;
}

}  // namespace
