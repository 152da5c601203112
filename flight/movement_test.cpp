#include "flight/movement.h"

#include <gtest/gtest.h>

#include <functional>

#include "flight/autonav.h"
#include "flight/flight_test_fixture.h"
#include "flight/nav_commands.h"

namespace {


// The worked examples of the flight rules, each from its starting state through one action.
struct example {
  const char* name;
  std::function<void(space_object&)> setup;
  std::function<void(flight_test&)> act;
  std::function<void(const space_object&, const flight_test&)> check;
};

void in_galaxy(space_object& s, std::int32_t x, std::int32_t y) {
  s.system = no_system;
  s.planet = no_planet;
  s.x = x;
  s.y = y;
}

void moving(space_object& s, int course, std::int32_t speed) {
  s.course = static_cast<std::int16_t>(course);
  s.heading = static_cast<std::int16_t>(course);
  s.speed = speed;
  s.target_speed = speed;
}

void turning(space_object& s, int wanted, int course, int max_turn) {
  in_galaxy(s, 50000, 50000);
  s.heading = static_cast<std::int16_t>(wanted);
  s.course = static_cast<std::int16_t>(course);
  s.max_turn = static_cast<std::int16_t>(max_turn);
}

void one_period(flight_test& t) { t.step(10); }

const example examples[] = {
    {"wrap at 99900 plus warp 1",
     [](space_object& s) {
       in_galaxy(s, 99900, 500);
       moving(s, 90, 100);
     },
     one_period, [](const space_object& s, const flight_test&) { EXPECT_EQ(s.x, 0); }},
    {"wanted 350 from 10 with step 30",
     [](space_object& s) { turning(s, 350, 10, 30); }, one_period,
     [](const space_object& s, const flight_test&) { EXPECT_EQ(s.course, 350); }},
    {"wanted 350 from 10 with step 15",
     [](space_object& s) { turning(s, 350, 10, 15); }, one_period,
     [](const space_object& s, const flight_test&) { EXPECT_EQ(s.course, 355); }},
    {"tie from 0 to 180 turns clockwise",
     [](space_object& s) { turning(s, 180, 0, 90); }, one_period,
     [](const space_object& s, const flight_test&) { EXPECT_EQ(s.course, 90); }},
    {"WAR 1 at 0.95 c far from every body",
     [](space_object& s) {
       s.planet = no_planet;
       s.x = 50000;
       s.y = 48000;
       moving(s, 0, 950);
     },
     [](flight_test& t) { EXPECT_EQ(command_war(t.context(), "1"), no_command_error); },
     [](const space_object& s, const flight_test& t) {
       EXPECT_EQ(s.system, no_system);
       EXPECT_EQ(s.x, game().stars[3].x);
       EXPECT_EQ(s.y, game().stars[3].y);
       EXPECT_EQ(s.speed, 95);
       EXPECT_EQ(s.target_speed, 95);
       EXPECT_EQ(t.events.last_lines(), std::vector<std::string>{" Leaving system."});
     }},
    {"WAR 0.5 leaves orbit", [](space_object&) {},
     [](flight_test& t) { EXPECT_EQ(command_war(t.context(), "0.5"), no_command_error); },
     [](const space_object& s, const flight_test&) {
       EXPECT_EQ(s.target_speed, 500);
       EXPECT_EQ(s.planet, no_planet);
     }},
    {"WAR 0 keeps the orbit", [](space_object&) {},
     [](flight_test& t) { EXPECT_EQ(command_war(t.context(), "0"), no_command_error); },
     [](const space_object& s, const flight_test&) {
       EXPECT_EQ(s.target_speed, 0);
       EXPECT_EQ(s.planet, 2);
     }},
    {"AutoNav 10 units from coordinates",
     [](space_object& s) {
       in_galaxy(s, 20000, 20000);
       s.nav_target_x = 20010;
       s.nav_target_y = 20000;
     },
     [](flight_test& t) { EXPECT_EQ(autonav_target_speed(t.own()), 10); }, nullptr},
    {"AutoNav 10 units from a star",
     [](space_object& s) {
       in_galaxy(s, 20000, 20000);
       s.nav_target_x = 20010;
       s.nav_target_y = 20000;
       s.nav_target_system = 7;
     },
     [](flight_test& t) { EXPECT_EQ(autonav_target_speed(t.own()), 100); }, nullptr},
    {"arrival at a star with course 90",
     [](space_object& s) {
       const star_position star = game().stars[3];
       in_galaxy(s, star.x - 60, star.y);
       moving(s, 90, 100);
       s.nav_lock = 1;
       s.nav_target_x = star.x;
       s.nav_target_y = star.y;
       s.nav_target_system = 3;
     },
     one_period,
     [](const space_object& s, const flight_test& t) {
       // West of the star, beyond the outermost orbit of 400: 2 x 400 + 1000 units out.
       EXPECT_EQ(s.system, 3);
       EXPECT_EQ(s.x, 50000 + 1800 * game().angles.sine[270] / 100);
       EXPECT_LT(s.x, 50000 - 1700);
       EXPECT_EQ(s.y, 50000);
       EXPECT_EQ(s.speed, 990);
       EXPECT_EQ(s.target_speed, 990);
       EXPECT_EQ(s.nav_lock, 0);
       EXPECT_EQ(t.events.last_lines(),
                 (std::vector<std::string>{" Arrived at Star 3.", " Entering system."}));
       const roster_record stored = flight_test::stored_player();
       EXPECT_EQ(stored.explored[3], 1);
       EXPECT_EQ(stored.ship.system, 3);
       EXPECT_EQ(t.events.shares, 1);
       EXPECT_EQ(game().system.number, 3);
     }},
    {"NAV PL 9 inside a system",
     [](space_object& s) { s.nav_lock = 1; },
     [](flight_test& t) {
       EXPECT_EQ(command_nav(t.context(), letter_targets{}, "PL", "9"), 23);
     },
     [](const space_object& s, const flight_test& t) {
       EXPECT_EQ(s.nav_lock, 0);
       EXPECT_TRUE(t.events.reports.empty());
     }},
};

class worked_example : public flight_test, public ::testing::WithParamInterface<example> {};

TEST_P(worked_example, EndsAsTheRulesSay) {
  const example& e = GetParam();
  e.setup(own());
  e.act(*this);
  if (e.check) e.check(own(), *this);
}

INSTANTIATE_TEST_SUITE_P(Flight, worked_example, ::testing::ValuesIn(examples),
                         [](const ::testing::TestParamInfo<example>& param) {
                           std::string name;
                           for (const char c : std::string(param.param.name)) {
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           }
                           return name;
                         });

}  // namespace
