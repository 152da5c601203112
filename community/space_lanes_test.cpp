/*
 * Runs the report on a scripted session and checks the text sent to the caller, including table
 * order and the omission of ships not in space.
 */
#include "community/space_lanes.h"

#include <gtest/gtest.h>

#include <string>

#include "door/testing/session_fixture.h"

namespace {

class space_lanes_test : public session_fixture {};

TEST_F(space_lanes_test, ListsTheShipsInSpaceSkreeFromNumberNineHundred) {
  const lane_ship ships[] = {{901, 3, true}, {150, 12, true}, {500, 6, false}, {899, 2, true}};
  // Typed ahead, so the key wait at the end of space_lanes finds its answer.
  line.type(" ");
  space_lanes(ships);
  const std::string shown = line.sent();
  EXPECT_NE(shown.find("S p a c e   L a n e s"), std::string::npos);
  EXPECT_NE(shown.find("   Skree Ship 901 (Scout)\r\n"
                       "Imperial Ship 150 (Battle Cruiser)\r\n"
                       "Imperial Ship 899 (Destroyer)\r\n"),
            std::string::npos);
  EXPECT_EQ(shown.find(" 500 "), std::string::npos);
}

}  // namespace
