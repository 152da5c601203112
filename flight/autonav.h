#pragma once

#include <cstdint>

#include "core/records.h"

// The speed AutoNav asks for: slow enough to stop at the target with the object's acceleration,
// full sublight while leaving a system, at least warp 1 toward a star.
std::int32_t autonav_target_speed(const space_object& object);
// The same for a step that has measured distance() to the navigation target as to_target.
std::int32_t autonav_target_speed(const space_object& object, std::int32_t to_target);
