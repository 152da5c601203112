#include "tests/e2e/multinode_reading.h"

#include <string_view>

namespace e2e::multinode {
namespace {

constexpr std::string_view message_center_title = "M E S S A G E   C E N T E R";
constexpr std::string_view lounge_title = "S T A R   L O U N G E";
// A caller reads this many messages at most in one visit before he quits the reader.
constexpr int most_messages = 30;

enum screen {
  offer_question,
  accept_question,
  leave_question,
  refusal,
  no_more,
  end_of_message,
  more_pages,
};

int next_screen(call_steps& steps) {
  return steps.expect({"Send out an offer to this Captain (", "Accept the offer (", "Join anyway (",
                       "Press any key...", "No more messages.", "END OF MESSAGE", "More"},
                      "the message reader");
}

// Answers what the reader shows; false when the caller is done reading. N is a right answer to
// every screen: it declines a question and moves on from a message.
bool answer(call_steps& steps, int shown, reading_outcome& out) {
  switch (shown) {
    case offer_question: {
      const bool offer = steps.draw(0, 1) == 0;
      out.offers_sent += offer ? 1 : 0;
      steps.press(offer ? "Y" : "N");
      return true;
    }
    case accept_question:
    case leave_question: {
      const bool accept = steps.draw(0, 2) > 0;
      steps.press(accept ? "Y" : "N");
      if (!accept) return true;
      const int after = next_screen(steps);
      if (after == leave_question) return answer(steps, after, out);
      out.offers_accepted += after == refusal ? 0 : 1;
      out.offers_refused += after == refusal ? 1 : 0;
      return after >= 0 && answer(steps, after, out);
    }
    case no_more:
      return false;
    default:
      steps.press("N");
      return true;
  }
}

}  // namespace

bool read_messages(call_steps& steps, reading_outcome& out) {
  steps.press("M");
  if (steps.expect({message_center_title}, "the Message Center") != 0) return false;
  steps.press("V");
  for (int read = 0; read < most_messages; ++read) {
    const int shown = next_screen(steps);
    if (shown < 0) return false;
    if (!answer(steps, shown, out)) break;
  }
  steps.press("Q");
  if (steps.expect({message_center_title}, "the Message Center after reading") != 0) return false;
  steps.press("R");
  return steps.expect({lounge_title}, "the Star Lounge after the Message Center") == 0;
}

}  // namespace e2e::multinode
