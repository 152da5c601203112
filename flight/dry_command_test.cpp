/*
 * Checks the docking rule of port_open_to_player for player 3 of team 7, with ports open to all,
 * to the owner or to one team.
 */
#include "flight/dry_command.h"

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "core/vocabulary.h"

namespace {

TEST(port_open_to_player, all_the_owner_alone_or_the_team) {
  game() = game_state{};
  game().current_slot = 3;
  game().index[3].team = 7;
  const struct {
    std::int16_t owner;
    std::int16_t access;
    bool open;
  } cases[] = {
      {owner_imperial, port_open_to_all, true},
      {owner_independent, port_owner_only, false},
      {3, port_owner_only, true},
      {4, port_owner_only, false},
      {4, 7, true},
      {4, 8, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(port_open_to_player(c.owner, c.access), c.open) << c.owner << " " << c.access;
  }
  // The game state is shared across tests, so it is put back to its defaults.
  game() = game_state{};
}

}  // namespace
