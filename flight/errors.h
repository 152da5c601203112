#pragma once

#include <cstdint>

// The flight error popups, in the order of their texts.
enum class flight_error : int {
  unrecognized_command,
  too_much,
  invalid_amount,
  invalid_banking_option,
  no_permission,
  no_colony_here,
  not_that_many,
  cannot_hold,
  invalid_transfer_option,
  none_aboard,
  bad_warp,
  not_enough_torpedoes,
  not_enough_missiles,
  unknown_weapon,
  bad_star,
  fore_or_aft,
  only_the_sysop,
  no_fuel_present,
  not_in_orbit,
  uninhabited_only,
  habitability_too_low,
  not_probed,
  in_hyperspace,
  no_such_planet,
  no_docks,
  not_owned,
  not_enough_fuel,
  no_probes_left,
  not_your_colony,
  your_colony,
  unknown_ship,
  radius_1_to_50,
  radius_1_to_300,
  radius_0_to_150,
  bad_tube,
  bad_launcher,
  bad_heading,
  not_a_ship_id,
  no_bases,
  must_be_in_hyperspace,
  bad_target,
  must_be_in_normal_space,
  autonav_not_on,
  no_destination,
};

// The error popup: ">> text <<" in the message window, in colour 1.
void show_error(flight_error error);
// False, after the error popup, when value lies outside low to high.
bool check_range(std::int32_t low, std::int32_t high, std::int32_t value, flight_error error);
