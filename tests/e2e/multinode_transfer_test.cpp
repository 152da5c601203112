// Bank transfers between Captains on different nodes: the receiver's node holds his record in
// memory and stores it again later, and the credits and the bank's message must survive that.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/e2e/multinode_node.h"
#include "tests/e2e/multinode_world.h"

namespace e2e::multinode {
namespace {

// The balance of a captain once take_off has bought his ship from the seeded bank. Both tests
// measure from it, so a different price for that ship would fail them.
constexpr double bank_after_ship = veteran_bank - 10000.0;

// A veteran on node n with a ship built at Arconis, flying in orbit there.
class flying_captain {
 public:
  flying_captain(const game_dir& dir, int node, const pilot& p)
      : session_(start_node(dir, node, line_type::socket, p.user)),
        caller_(caller_end(*session_, line_type::socket)) {}

  // Walks from the first screen of the call to orbit. Each key is sent only after the text that
  // ends its prompt has come, and the first text that stays away gives false, with the screen left
  // as it was for dump().
  bool take_off() {
    if (!caller_.wait_for_text("Press any key to continue...")) return false;
    caller_.type(" ");
    if (!caller_.wait_for_text("[E] Exit Void Lancer")) return false;
    caller_.type("B");
    if (!caller_.wait_for_text("without building a ship")) return false;
    caller_.type("A");
    if (!caller_.wait_for_text("[F] Flight Line")) return false;
    caller_.type("F");
    return caller_.wait_for_text("In orbit above Planet 0.");
  }
  // From orbit to the amount prompt of a transfer to captain.
  bool start_transfer(const std::string& captain) {
    // Works from orbit only, where take_off ends. It stops before the amount is typed, so a test
    // can bring two callers to this prompt before either of them pays.
    caller_.type("dry\r");
    if (!caller_.wait_for_text("[R] Return to orbit")) return false;
    caller_.type("F");
    if (!caller_.wait_for_text("[R] Return to Dry Dock")) return false;
    caller_.type("T");
    if (!caller_.wait_for_text("Which Captain")) return false;
    caller_.type(captain + "\r");
    return caller_.wait_for_text("How many credits do you want to transfer");
  }
  // The test types the amount itself through caller() first. From the bank's confirmation this
  // goes back through two menus to orbit, which is where leave() has to begin.
  bool finish_transfer() {
    if (!caller_.wait_for_text("have been transferred from your account.")) return false;
    caller_.type(" ");
    if (!caller_.wait_for_text("[R] Return to Dry Dock")) return false;
    caller_.type("R");
    if (!caller_.wait_for_text("[R] Return to orbit")) return false;
    caller_.type("R");
    return caller_.wait_for_text("Sublight");
  }
  // Ends the flight and the call.
  bool leave() {
    caller_.type("end\r");
    if (!caller_.wait_for_text("[F] Flight Line")) return false;
    caller_.type("E");
    if (!caller_.wait_for_text("Do you wish to exit now (Y/N)? ")) return false;
    caller_.type("Y");
    // The exit status counts too: a program that ends with anything but 0 after the last prompt
    // fails the test.
    return session_->wait_exit() == 0;
  }
  terminal& caller() { return caller_; }
  std::string dump() const { return caller_.dump(); }

 private:
  // Declared before caller_, which is bound to an end of this session: members are initialised in
  // the order of their declaration.
  std::unique_ptr<door_session> session_;
  terminal& caller_;
};

// The bank's messages to slot, by their first line.
std::vector<std::string> bank_messages_to(const game_dir& dir, int slot) {
  const message_base_view view = read_message_base(dir);
  std::vector<std::string> found;
  for (std::size_t i = 0; i < view.entries.size(); ++i) {
    const message_header& h = view.entries[i];
    // An entry with slot 0 carries no text. The recipient's number decides only together with
    // to_kind, so both are compared.
    if (h.slot == 0 || h.to != slot || h.to_kind != 0 || h.from_kind != 4) continue;
    const std::string text = view.texts[i].value_or("");
    // The first line ends at a NUL; without one, find gives npos and the whole text is taken. A
    // message whose text is missing still counts, as an empty string.
    found.push_back(text.substr(0, text.find('\0')));
  }
  return found;
}

class Transfer : public ::testing::Test {
 protected:
  // ASSERT macros return from their function and cannot be used in a constructor, so the outcome
  // is kept in seeded and each test asserts it first.
  Transfer() : pilots(make_pilots(2, 0)) {
    std::string why;
    seeded = seed_world(dir, pilots, why);
    EXPECT_TRUE(seeded) << why;
  }
  game_dir dir;
  std::vector<pilot> pilots;
  bool seeded = false;
};

// The receiver is in orbit before the money moves and leaves after the sender has gone. A node
// that stored the balance it held since the take-off would wipe out the 1234.
TEST_F(Transfer, ReachesACaptainWhoIsFlyingOnAnotherNode) {
  ASSERT_TRUE(seeded);
  flying_captain receiver(dir, 2, pilots[1]);
  ASSERT_TRUE(receiver.take_off()) << receiver.dump();
  flying_captain sender(dir, 1, pilots[0]);
  ASSERT_TRUE(sender.take_off()) << sender.dump();
  ASSERT_TRUE(sender.start_transfer(pilots[1].captain)) << sender.dump();
  sender.caller().type("1234\r");
  ASSERT_TRUE(sender.finish_transfer()) << sender.dump();
  ASSERT_TRUE(sender.leave()) << sender.dump();
  // The receiver's node stores its held record on the way out of flight and at the exit.
  ASSERT_TRUE(receiver.leave()) << receiver.dump();

  const int sender_slot = slot_of(dir, pilots[0].user);
  const int receiver_slot = slot_of(dir, pilots[1].user);
  EXPECT_DOUBLE_EQ(read_roster(dir, sender_slot)->bank_credits, bank_after_ship - 1234.0);
  EXPECT_DOUBLE_EQ(read_roster(dir, receiver_slot)->bank_credits, bank_after_ship + 1234.0);
  const std::vector<std::string> told = bank_messages_to(dir, receiver_slot);
  // Stops the test here when no message came, because told[0] below needs one.
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], "1234 credits have been transferred into");
}

TEST_F(Transfer, TwoCaptainsPayingEachOtherAtOnceBothArrive) {
  ASSERT_TRUE(seeded);
  flying_captain first(dir, 1, pilots[0]);
  flying_captain second(dir, 2, pilots[1]);
  ASSERT_TRUE(first.take_off()) << first.dump();
  ASSERT_TRUE(second.take_off()) << second.dump();
  ASSERT_TRUE(first.start_transfer(pilots[1].captain)) << first.dump();
  ASSERT_TRUE(second.start_transfer(pilots[0].captain)) << second.dump();
  // Both callers already stand at the amount prompt, and neither is waited for between the two
  // lines, so the transfers may overlap. The amounts differ so that a lost half shows: the first
  // captain should end 49300 up and the second 49300 down.
  first.caller().type("700\r");
  second.caller().type("50000\r");
  ASSERT_TRUE(first.finish_transfer()) << first.dump();
  ASSERT_TRUE(second.finish_transfer()) << second.dump();
  ASSERT_TRUE(first.leave()) << first.dump();
  ASSERT_TRUE(second.leave()) << second.dump();

  const int first_slot = slot_of(dir, pilots[0].user);
  const int second_slot = slot_of(dir, pilots[1].user);
  EXPECT_DOUBLE_EQ(read_roster(dir, first_slot)->bank_credits, bank_after_ship - 700 + 50000);
  EXPECT_DOUBLE_EQ(read_roster(dir, second_slot)->bank_credits, bank_after_ship + 700 - 50000);
  EXPECT_EQ(bank_messages_to(dir, first_slot).size(), 1u);
  EXPECT_EQ(bank_messages_to(dir, second_slot).size(), 1u);
}

}  // namespace
}  // namespace e2e::multinode
