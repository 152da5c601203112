// The credit ledger of the many-node run: what it accepts as the files' balances after steps
// that faults may have cut, and what it reports.
#include "tests/e2e/multinode_ledger.h"

#include <gtest/gtest.h>

#include <ostream>

namespace e2e::multinode {
namespace {

const pilot sender{"Veteran 01", "Admiral 01", "Bastion 01", true};
const pilot receiver{"Veteran 02", "Admiral 02", "Bastion 02", true};

roster_record holding(double bank, double ship = 0.0) {
  roster_record r;
  r.bank_credits = bank;
  r.ship.credits = ship;
  return r;
}

class Ledger : public ::testing::Test {
 protected:
  Ledger() {
    ledger.open_account(sender, 5000.0);
    ledger.open_account(receiver, 4000.0);
  }
  // The findings so far (no file of the empty directory is read).
  std::vector<std::string> findings() {
    std::vector<std::string> out;
    ledger.check(dir, message_ledger{}, out);
    return out;
  }
  // A transfer of 700 whose call was cut before the screen told how it went.
  void cut_transfer() {
    ledger.call_begins(sender.user, holding(5000.0));
    ledger.call_begins(receiver.user, holding(4000.0));
    ledger.entered(receiver.user);
    ledger.transfer_begins(sender.user, receiver.captain, 700.0);
    ledger.call_ends(sender.user);
    ledger.call_ends(receiver.user);
  }
  game_dir dir;
  credit_ledger ledger;
};

struct sides {
  double sender_bank;
  double receiver_bank;
  std::size_t findings;
};

void PrintTo(const sides& c, std::ostream* out) {
  *out << "sender " << c.sender_bank << ", receiver " << c.receiver_bank;
}

class CutTransfer : public Ledger, public ::testing::WithParamInterface<sides> {};

TEST_P(CutTransfer, ShowsOnBothSidesOrOnNeither) {
  cut_transfer();
  ledger.call_begins(sender.user, holding(GetParam().sender_bank));
  ledger.call_begins(receiver.user, holding(GetParam().receiver_bank));
  EXPECT_EQ(findings().size(), GetParam().findings);
}

INSTANTIATE_TEST_SUITE_P(Ledger, CutTransfer,
                         ::testing::Values(sides{4300.0, 4700.0, 0}, sides{5000.0, 4000.0, 0},
                                           sides{4300.0, 4000.0, 1}, sides{5000.0, 4700.0, 1}));

TEST_F(Ledger, ReadingTheReceiverSettlesTheSender) {
  cut_transfer();
  ledger.call_begins(receiver.user, holding(4700.0));
  ledger.call_begins(sender.user, holding(5000.0));
  EXPECT_EQ(findings().size(), 1u);
  EXPECT_EQ(ledger.figures().transfers, 1);
  EXPECT_EQ(ledger.figures().transfers_online, 1);
}

// While the sender's node may still store the transfer, the receiver's record proves nothing.
TEST_F(Ledger, AReceiverIsNotSettledWhileTheTransferIsUnderWay) {
  ledger.call_begins(sender.user, holding(5000.0));
  ledger.transfer_begins(sender.user, receiver.captain, 700.0);
  ledger.call_begins(receiver.user, holding(4000.0));
  ledger.stored(sender.user);
  ledger.call_ends(sender.user);
  ledger.call_begins(receiver.user, holding(4700.0));
  EXPECT_TRUE(findings().empty());
}

struct ship_case {
  double bank_after;
  bool allowed;
};

void PrintTo(const ship_case& c, std::ostream* out) { *out << "bank after " << c.bank_after; }

class ShipDuringTransfer : public Ledger, public ::testing::WithParamInterface<ship_case> {};

// The bank pays for the ship from what it holds when the game reads the record; a transfer
// stored in between reaches the account after the payment.
TEST_P(ShipDuringTransfer, EitherOrderIsAccepted) {
  ledger.call_begins(receiver.user, holding(4000.0));
  ledger.call_begins(sender.user, holding(5000.0));
  ledger.may_buy_ship(receiver.user);
  ledger.transfer_begins(sender.user, receiver.captain, 3000.0);
  ledger.stored(sender.user);
  ledger.stored(receiver.user);
  ledger.call_ends(sender.user);
  ledger.call_ends(receiver.user);
  ledger.call_begins(receiver.user, holding(GetParam().bank_after));
  EXPECT_EQ(findings().empty(), GetParam().allowed);
  EXPECT_EQ(ledger.figures().short_paid, 1);
}

INSTANTIATE_TEST_SUITE_P(Ledger, ShipDuringTransfer,
                         ::testing::Values(ship_case{3000.0, true}, ship_case{0.0, true},
                                           ship_case{7000.0, false}, ship_case{4000.0, false}));

struct chain_case {
  double bank;
  double ship;
  bool allowed;
};

void PrintTo(const chain_case& c, std::ostream* out) {
  *out << "bank " << c.bank << ", ship " << c.ship;
}

class CutChain : public Ledger, public ::testing::WithParamInterface<chain_case> {};

// A withdrawal and a purchase after it, in a call cut after both: the file holds neither, the
// first, or both, never the purchase alone.
TEST_P(CutChain, KeepsTheStepsInTheirOrder) {
  ledger.call_begins(sender.user, holding(5000.0));
  ledger.may_change(sender.user, {[](balances& b) {
                      b.bank -= 1000.0;
                      b.ship += 1000.0;
                    }});
  ledger.may_change(sender.user, {[](balances& b) { b.ship -= 300.0; }});
  ledger.call_ends(sender.user);
  ledger.call_begins(sender.user, holding(GetParam().bank, GetParam().ship));
  EXPECT_EQ(findings().empty(), GetParam().allowed);
}

INSTANTIATE_TEST_SUITE_P(Ledger, CutChain,
                         ::testing::Values(chain_case{5000.0, 0.0, true},
                                           chain_case{4000.0, 1000.0, true},
                                           chain_case{4000.0, 700.0, true},
                                           chain_case{5000.0, -300.0, false},
                                           chain_case{5000.0, 1000.0, false}));

}  // namespace
}  // namespace e2e::multinode
