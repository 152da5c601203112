/*
 * Drives the bank's transactions with typed keys and checks the screen text, the stored rosters
 * and the message left for a receiver. Each transaction test sets up balances with
 * open_accounts(), queues its keys on line before calling the function, and then reads the
 * accounts back from disk through stored_roster(). The typed strings end in a blank that answers
 * the closing key prompt, so a missing or extra key would upset the calls that follow.
 */
#include "drydock/bank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "drydock/dock_test_fixture.h"

namespace {

class bank_test : public dock_test {
 protected:
  // The text file of the message in the index's first entry, its lines 80 bytes apart.
  std::string first_message_text() const {
    // The file's extension is one less than the slot in the index entry: slot 3 is looked for as
    // ".2".
    const std::string suffix = "." + std::to_string(base.index[0].slot - 1);
    for (const auto& entry : std::filesystem::directory_iterator("MESSAGES")) {
      const std::string name = entry.path().filename().string();
      if (name.ends_with(suffix)) return read_file(entry.path().string());
    }
    return "";
  }
  // A line of the text without the NULs that stand for its trailing blanks.
  static std::string line_of(const std::string& text, int line) {
    const std::string piece = text.substr(static_cast<std::size_t>(line) * 80, 80);
    return piece.substr(0, piece.find('\0'));
  }
  // The player's and one other Captain's accounts on disk.
  void open_accounts(double ship_credits, double mine, int other, double theirs) {
    roster_record r;
    r.bank_credits = theirs;
    update_roster(other, [&r](roster_record& on_disk) { on_disk = r; });
    // The balance must be set before dock_at(), which stores the roster; set later, it would be in
    // memory but not on disk.
    game().roster.bank_credits = mine;
    dock_at(imperial_world(), new_ship(ship_credits));
  }
};

TEST_F(bank_test, a_deposit_moves_whole_credits_and_leaves_the_fraction_aboard) {
  open_accounts(1234.9, 100.0, 2, 0.0);
  // Enter takes the default of 1234, the floor of 1234.9, and the blank ends the pause. The
  // account goes from 100 to 1334.
  line.type("\r ");
  deposit();
  EXPECT_NE(screen().find("(0-1234, default = 1234)?"), std::string::npos) << screen();
  EXPECT_NE(screen().find("1234 credits have been deposited into your account."),
            std::string::npos);
  const roster_record r = stored_roster(player);
  EXPECT_NEAR(r.ship.credits, 0.9, 1e-9);
  EXPECT_DOUBLE_EQ(r.bank_credits, 1334.0);
}

TEST_F(bank_test, a_withdrawal_moves_the_amount_back_to_the_ship) {
  open_accounts(0.0, 500.0, 2, 0.0);
  line.type("200\r ");
  withdraw();
  const roster_record r = stored_roster(player);
  EXPECT_DOUBLE_EQ(r.ship.credits, 200.0);
  EXPECT_DOUBLE_EQ(r.bank_credits, 300.0);
}

TEST_F(bank_test, no_answer_makes_a_balance_negative_or_not_a_number) {
  const struct {
    const char* answer;
    // The valid cases are read as 0, so they move nothing and raise no complaint. "-0.5" is
    // invalid because it rounds down to -1, and the row of nines because it exceeds 1000.
    bool invalid;  // else it reads as no credits at all
  } cases[] = {{"-5", true},   {"99999999999999", true}, {"-0.5", true},  {"nan", false},
               {"inf", false}, {"-inf", false},          {"0x10", false}, {"-0", false}};
  for (const auto& c : cases) {
    open_accounts(1000.0, 1000.0, 2, 0.0);
    line.type(std::string(c.answer) + "\r ");
    deposit();
    line.type(std::string(c.answer) + "\r ");
    withdraw();
    const roster_record r = stored_roster(player);
    EXPECT_DOUBLE_EQ(r.ship.credits, 1000.0) << c.answer;
    EXPECT_DOUBLE_EQ(r.bank_credits, 1000.0) << c.answer;
    const std::string sent = line.take_sent();
    // An invalid answer is typed once for the deposit and once for the withdrawal, hence two
    // complaints for each such case.
    EXPECT_EQ(occurrences(sent, "That is an invalid value."), c.invalid ? 2 : 0) << c.answer;
    EXPECT_EQ(sent.find("-0 credits"), std::string::npos) << c.answer;
  }
}

TEST_F(bank_test, the_default_of_a_balance_longer_than_the_answer_is_the_whole_balance) {
  open_accounts(0.0, 1e20, 2, 0.0);
  // The default has 21 digits and the answer keeps 15 of them. Read literally that would withdraw
  // 1e14 and leave most of the balance behind.
  line.type("\r ");
  withdraw();
  EXPECT_DOUBLE_EQ(stored_roster(player).ship.credits, 1e20);
  EXPECT_DOUBLE_EQ(stored_roster(player).bank_credits, 0.0);
}

TEST_F(bank_test, whole_credits_reads_real_numbers_and_rounds_them_down) {
  EXPECT_DOUBLE_EQ(whole_credits("12.9"), 12.0);
  EXPECT_DOUBLE_EQ(whole_credits("1e3"), 1.0) << "no exponent";
  EXPECT_DOUBLE_EQ(whole_credits("0x10"), 0.0) << "no hexadecimal";
  EXPECT_DOUBLE_EQ(whole_credits("nobody"), 0.0);
  // The sign bit is tested because -0.0 compares equal to 0.0, so an equality check would miss it.
  EXPECT_FALSE(std::signbit(whole_credits("-0")));
  EXPECT_DOUBLE_EQ(whole_credits("nan"), 0.0);
  EXPECT_LT(whole_credits("-0.5"), 0.0);
}

TEST_F(bank_test, a_transfer_pays_the_receiver_and_tells_him) {
  open_accounts(0.0, 1000.0, 2, 50.0);
  line.type("400\r ");
  transfer_to(2);
  EXPECT_NE(screen().find("Transfering credits to Captain Sisko."), std::string::npos) << screen();
  EXPECT_NE(screen().find("400 credits have been transferred from your account."),
            std::string::npos);
  EXPECT_DOUBLE_EQ(stored_roster(player).bank_credits, 600.0);
  // The roster in memory must follow the one on disk, or the next prompt would still offer the old
  // 1000.
  EXPECT_DOUBLE_EQ(game().roster.bank_credits, 600.0);
  EXPECT_DOUBLE_EQ(stored_roster(2).bank_credits, 450.0);

  // Stops the test here if there isn't exactly one message, since the checks below read the first
  // index entry.
  ASSERT_EQ(live_numbers().size(), 1u);
  const message_header& h = base.index[0];
  EXPECT_EQ(h.to, 2);
  EXPECT_EQ(h.to_kind, 0);
  EXPECT_EQ(h.from, 0);
  EXPECT_EQ(h.from_kind, 4);
  const std::string text = first_message_text();
  EXPECT_EQ(line_of(text, 0), "400 credits have been transferred into");
  EXPECT_EQ(line_of(text, 1), "your account by Captain Kirk.");
}

TEST_F(bank_test, a_transfer_of_nothing_still_tells_the_receiver) {
  open_accounts(0.0, 10.0, 3, 0.0);
  // Zero lies within the range 0 to 10, so the transfer succeeds without changing a balance and
  // the message is still written.
  line.type("0\r ");
  transfer_to(3);
  ASSERT_EQ(live_numbers().size(), 1u);
  EXPECT_EQ(line_of(first_message_text(), 0), "0 credits have been transferred into");
}

TEST_F(bank_test, nobody_can_transfer_to_himself_or_more_than_he_has) {
  open_accounts(0.0, 100.0, 2, 0.0);
  // A single key is enough: the refusal asks for no amount and goes straight to the closing pause.
  line.type(" ");
  transfer_to(player);
  EXPECT_NE(screen().find("You cannot transfer credits to yourself!"), std::string::npos);
  line.type("101\r ");
  transfer_to(2);
  EXPECT_NE(screen().find("That is an invalid value."), std::string::npos);
  EXPECT_DOUBLE_EQ(stored_roster(player).bank_credits, 100.0);
  EXPECT_DOUBLE_EQ(stored_roster(2).bank_credits, 0.0);
  EXPECT_TRUE(live_numbers().empty());
}

TEST_F(bank_test, a_transfer_keeps_what_other_nodes_paid_into_the_account_meanwhile) {
  open_accounts(0.0, 100.0, 2, 0.0);
  // Another Captain's transfer reaches this player's account on disk after it was read.
  update_roster(player, [](roster_record& on_disk) { on_disk.bank_credits += 900.0; });
  // The account holds 1000 on disk but 100 in memory, and the prompt's ceiling comes from memory,
  // so 1000 is refused.
  line.type("1000\r ");
  transfer_to(2);
  EXPECT_NE(screen().find("That is an invalid value."), std::string::npos)
      << "only 100 were offered";
  line.type("100\r ");
  transfer_to(2);
  // The 100 is taken from the 1000 on disk, leaving 900. Writing the balance from memory over it
  // would have left 0 and lost the other Captain's payment.
  EXPECT_DOUBLE_EQ(stored_roster(player).bank_credits, 900.0);
  EXPECT_DOUBLE_EQ(stored_roster(2).bank_credits, 100.0);
}

}  // namespace
