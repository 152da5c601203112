/*
 * Stages revolts with scripted dice and checks what becomes of the colony, its former owner's
 * roster and the report he is sent. The tests cover the battle itself, the chance of an outbreak,
 * reports held back during a pass, and the break-away on its own. Most start from rebel_colony,
 * adjust a few fields and make it the current colony. Comparing dice.used() with the expected
 * count shows whether a fight or a roll took place at all and whether it ended where it should.
 */
#include "colonies/revolt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "colonies/colony_report.h"
#include "colonies/colony_test_fixture.h"
#include "door/door.h"

namespace {

// Adds a message base to the colony fixture, so that reports can be read back as the owner would
// get them. The constructor sets the base's limits before message_base_init, and the destructor
// frees it again.
class revolt_test : public colony_test {
 protected:
  revolt_test() {
    messages.stem = "VLMsgs";
    messages.max = 10;
    messages.text_size = 30 * message_line_width;
    message_base_init(messages);
  }
  ~revolt_test() override { message_base_free(messages); }

  // Owned by slot 2, colony 1 of Star 5, Planet 2.
  static colony_record rebel_colony(double colonists, double mercenaries) {
    colony_record c = arms_colony(1);
    c.owner = 2;
    c.system = 5;
    c.planet = 2;
    std::strcpy(c.name, "Nova");
    c.colonists = colonists;
    c.mercenaries = mercenaries;
    // Enters the fighter threshold that colony_breaks_away works out, hence the 40 in the last
    // test's sum.
    c.fighters = 40.0;
    return c;
  }
  // The lines of the newest message's text file.
  std::vector<std::string> report() const {
    // Needs at least one message, or the index would be -1. Slots count from 1 and the text files
    // from 0, so slot 1 is read from VLMsgs.0.
    const message_header& newest = messages.index[messages.next_number - 1];
    const std::string text = read_file("VLMsgs." + std::to_string(newest.slot - 1));
    std::vector<std::string> lines;
    // The file has no line ends: each line fills message_line_width bytes and is padded with
    // nulls.
    for (std::size_t at = 0; at < text.size(); at += message_line_width) {
      std::string line = text.substr(at, message_line_width);
      // For a line of nothing but nulls the search returns npos, and npos + 1 wraps to 0, so the
      // whole line is erased and an empty string remains.
      line.erase(line.find_last_not_of('\0') + 1);
      lines.push_back(line);
    }
    return lines;
  }

  MessageBase messages;
};

// Exchanges of the melee: the rebels attack; a rebel falls when the second roll is below 71.
const std::vector<int> rebel_falls = {50, 1};
// The second roll of 100 is not below 71, so here the troop falls.
const std::vector<int> troop_falls = {50, 100};

// Flattens runs of exchanges into the single list of draws that scripted_dice takes: one
// troop_falls and one rebel_falls give the faces for 50, 100, 50, 1. The pairs hold references, so
// the vectors must outlive the call, as the constants above do.
std::vector<int> exchanges(std::initializer_list<std::pair<int, const std::vector<int>&>> runs) {
  std::vector<int> draws;
  for (const auto& [count, rolls] : runs) {
    for (int i = 0; i < count; ++i) {
      for (const int roll : rolls) draws.push_back(face(roll));
    }
  }
  return draws;
}

TEST_F(revolt_test, troops_fight_the_rebels_and_the_owner_is_told) {
  const struct {
    const char* name;
    double colonists;
    double mercenaries;
    // Exactly the draws the battle should use; a melee that stopped early would leave some over,
    // and the comparison with dice.used() would fail.
    std::vector<int> draws;
    // Without the two heading lines, which are the same for every case and are put in front inside
    // the loop.
    std::vector<std::string> lines;
    // Ten colonists send floor(1.5) = 1 rebel, and his death leaves 9. In the last case no rebel
    // falls, but both troops do, so a tenth of the 20 colonists, 2, become troops and 18 remain.
    double colonists_after;
    double mercenaries_after;
    std::int16_t owner_after;
  } cases[] = {
      {"a single troop against one rebel",
       10.0,
       1.0,
       exchanges({{1, rebel_falls}}),
       {"Your single troop attempts to put down the revolt.",
        "There is one colonist in the revolt.", " ", "They attack each other, resulting in",
        "you losing no troops and the", "colonists losing one man.", " ",
        "Your troops have managed to put down the revolt for now."},
       9.0,
       1.0,
       2},
      {"five troops against one rebel",
       10.0,
       5.0,
       exchanges({{1, troop_falls}, {1, rebel_falls}}),
       {"Your 5 troops attempt to put down the revolt.", "There is one colonist in the revolt.",
        " ", "They attack each other, resulting in", "you losing one troop and the",
        "colonists losing one man.", " ",
        "Your troops have managed to put down the revolt for now."},
       9.0,
       4.0,
       2},
      // 150 rebels against 10 troops: two rebels fall, then all ten troops. The 0.5 troop
      // left cannot hold the colony; a tenth of the 998 colonists become its own troops.
      {"ten troops against 150 rebels",
       1000.0,
       10.5,
       exchanges({{2, rebel_falls}, {10, troop_falls}}),
       {"Your 10 troops attempt to put down the revolt.", "There are 150 colonists in the revolt.",
        " ", "They attack each other, resulting in", "you losing 10 troops and the",
        "colonists losing 2 men.", " ",
        "Your troops were decimated, so the colony has claimed independence."},
       898.2,
       99.8,
       -2},
      {"two troops against three rebels",
       20.0,
       2.0,
       exchanges({{2, troop_falls}}),
       {"Your 2 troops attempt to put down the revolt.", "There are 3 colonists in the revolt.",
        " ", "They attack each other, resulting in", "you losing 2 troops and the",
        "colonists losing no men.", " ",
        "Your troops were decimated, so the colony has claimed independence."},
       18.0,
       2.0,
       -2},
  };
  for (const auto& k : cases) {
    put_colony(rebel_colony(k.colonists, k.mercenaries));
    // Made anew for each case, so that used() counts the draws of this battle alone.
    const scripted_dice dice(k.draws);
    colony_revolts();
    EXPECT_EQ(dice.used(), k.draws.size()) << k.name;
    const colony_record& c = game().colony;
    EXPECT_DOUBLE_EQ(c.colonists, k.colonists_after) << k.name;
    EXPECT_DOUBLE_EQ(c.mercenaries, k.mercenaries_after) << k.name;
    EXPECT_EQ(c.owner, k.owner_after) << k.name;
    std::vector<std::string> expected = {"Colony Nova (Star 5, Planet 2) has had a revolt!", " "};
    expected.insert(expected.end(), k.lines.begin(), k.lines.end());
    EXPECT_EQ(report(), expected) << k.name;
  }
}

TEST_F(revolt_test, without_troops_the_colony_claims_independence_at_once) {
  // Half a troop counts as none. It is replaced and not added to, which is why 100 troops are
  // expected below and not 100.5.
  put_colony(rebel_colony(1000.0, 0.5));
  const scripted_dice dice({});
  colony_revolts();
  // Read back from storage, because a colony that breaks away must be stored without help from the
  // caller.
  const colony_record c = stored_colony(1);
  EXPECT_DOUBLE_EQ(c.mercenaries, 100.0);
  EXPECT_DOUBLE_EQ(c.colonists, 900.0);
  EXPECT_EQ(c.owner, -2);
  EXPECT_DOUBLE_EQ(c.max_troops, 900.0 * 0.05 + 100.0);
  EXPECT_EQ(dice.used(), 0U) << "no battle";
  EXPECT_EQ(report(), (std::vector<std::string>{
                          "Colony Nova (Star 5, Planet 2) has had a revolt!", " ",
                          "You had no troops stationed there, so the colony has claimed "
                          "independence."}));
  const message_header& sent = messages.index[0];
  EXPECT_EQ(sent.to, 2);
  EXPECT_EQ(sent.to_kind, 0);
  EXPECT_EQ(sent.from, 0);
  EXPECT_EQ(sent.from_kind, 3) << "from the Imperial Hyperwave Channels";
  EXPECT_EQ(sent.special, 0);
}

// Two revolts happen under nested holds. The end of the inner hold must send nothing; both reports
// leave when the outer one ends, the earlier revolt first.
TEST_F(revolt_test, reports_held_over_a_pass_go_out_in_order_when_the_outermost_hold_ends) {
  {
    const held_colony_reports pass;
    put_colony(rebel_colony(1000.0, 0.5));
    colony_revolts();
    {
      const held_colony_reports inner;
      // Has the same colony number as the first, so the owner and the name are what tell the two
      // reports apart.
      colony_record second = rebel_colony(1000.0, 0.5);
      second.owner = 3;
      std::strcpy(second.name, "Vega");
      put_colony(second);
      colony_revolts();
    }
    EXPECT_EQ(stored_colony(1).owner, -2) << "the colony changes at once";
    EXPECT_EQ(count_messages(0, -1, -1), 0) << "the reports wait for the hold to end";
  }
  // Stops the test on failure, since the lines below read two index entries.
  ASSERT_EQ(count_messages(0, -1, -1), 2);
  EXPECT_EQ(messages.index[0].to, 2);
  EXPECT_EQ(messages.index[1].to, 3);
  // report() reads the newest message, so this confirms that Vega's went out last.
  EXPECT_EQ(report().front(), "Colony Vega (Star 5, Planet 2) has had a revolt!");
}

// Tax 20 and draft 10 make an unrest of 120 against a content of 100 (living standard 1.0):
// a roll r of the thousand-sided die starts a revolt when (r - 1) / 10 is below 20.
TEST_F(revolt_test, unrest_above_content_revolts_by_chance) {
  const struct {
    std::int16_t owner;
    int roll;
    bool revolts;
    std::size_t rolls;
  } cases[] = {{2, 200, true, 1}, {2, 201, false, 1}, {-2, 1, false, 0}};
  for (const auto& k : cases) {
    // Without troops a revolt needs no melee rolls and always ends in independence, so the owner
    // field alone shows whether one broke out.
    colony_record c = rebel_colony(1000.0, 0.0);
    c.owner = k.owner;
    c.tax_rate = 20.0;
    c.draft_rate = 10.0;
    c.living_standard = 1.0;
    put_colony(c);
    const scripted_dice dice({face(k.roll)});
    check_for_revolt();
    // The third case is already independent, so the check returns before it rolls.
    EXPECT_EQ(dice.used(), k.rolls) << k.roll;
    EXPECT_EQ(stored_colony(1).owner, k.revolts ? -2 : k.owner) << k.roll;
  }
}

// Content is 1.2 x 100 = 120, exactly the unrest of (10 + 20) x 4. A tie counts as content, and
// the function returns before the dice are touched.
TEST_F(revolt_test, content_colonies_never_roll) {
  colony_record c = rebel_colony(1000.0, 0.0);
  c.tax_rate = 20.0;
  c.draft_rate = 10.0;
  c.living_standard = 1.2;
  game().colony = c;
  const scripted_dice dice({});
  check_for_revolt();
  EXPECT_EQ(dice.used(), 0U);
}

TEST_F(revolt_test, breaking_away_leaves_the_owners_list_and_the_current_player_alone) {
  roster_record owner;
  owner.colonies.fill(no_colony);
  owner.colonies[0] = 1;
  owner.colonies[4] = 3;
  // Colony 1 is listed twice: both entries must be cleared, while colony 3 between them stays.
  owner.colonies[11] = 1;
  owner.kills = 9;
  put_roster(2, owner);
  put_roster(4, roster_record{});
  game().current_slot = 4;
  // Set in memory but not stored. The current player is slot 4 and the owner slot 2, so updating
  // the owner's roster must neither reload nor overwrite game().roster.
  game().roster.kills = 77;
  colony_record c = rebel_colony(1000.0, 20.0);
  // The rates and the port access start away from their independent values, so that each reset can
  // be seen.
  c.tax_rate = 30.0;
  c.surplus = 10.0;
  c.draft_rate = 25.0;
  c.port_access = 7;
  game().colony = c;

  colony_breaks_away();

  EXPECT_EQ(game().current_slot, 4);
  EXPECT_EQ(game().roster.kills, 77) << "what the current player has not stored yet stays";
  const roster_record after = stored_roster(2);
  for (int i = 0; i < colonies_per_player; ++i) {
    EXPECT_EQ(after.colonies[static_cast<std::size_t>(i)], i == 4 ? 3 : no_colony) << i;
  }
  EXPECT_EQ(after.kills, 9);
  const colony_record free = stored_colony(1);
  EXPECT_EQ(free.owner, -2);
  EXPECT_EQ(free.port_access, -1);
  EXPECT_DOUBLE_EQ(free.tax_rate, 5.0);
  EXPECT_DOUBLE_EQ(free.surplus, 50.0);
  EXPECT_DOUBLE_EQ(free.draft_rate, 5.0);
  EXPECT_DOUBLE_EQ(free.max_troops, 70.0);          // 1000 x 0.05 + 20
  EXPECT_DOUBLE_EQ(free.fighters_threshold, 43.5);  // 70 x 0.05 + 40
}

}  // namespace
