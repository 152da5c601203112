#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "flight/errors.h"
#include "flight/movement_events.h"

// The player's helm: WAR (speed), HEA (heading) and NAV (AutoNav). Each works on the player's
// own entry of the context's table, reports in the message window through the context's events
// and returns the error to show, or no_command_error.

using helm_result = std::optional<flight_error>;
inline constexpr helm_result no_command_error{};

// What the display shows at one letter A-Q of its object list.
struct letter_target {
  std::int16_t type = 0;  // 0 nothing, 3 a star, 4 a planet, others a flight object
  std::int16_t id = 0;
  std::int32_t cell_x = 0;
  std::int32_t cell_y = 0;
};
inline constexpr int target_letter_count = 17;
using letter_targets = std::array<letter_target, target_letter_count>;

helm_result command_war(const movement_context& context, const char* warp_word);
helm_result command_hea(const movement_context& context, const char* heading_word);
helm_result command_nav(const movement_context& context, const letter_targets& letters,
                        const char* first_word, const char* second_word);
