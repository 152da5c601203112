#include "tests/e2e/multinode_reading.h"

#include <string_view>

namespace e2e::multinode {
namespace {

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

bool question(int shown) {
  return shown == offer_question || shown == accept_question || shown == leave_question;
}

// Answers each screen the reader shows. N is a right answer to every one: it declines a
// question and moves on from a message or a refusal.
class reader_answers {
 public:
  reader_answers(call_steps& steps, reading_outcome& out) : steps_(steps), out_(out) {}

  // Counts how an acceptance went by the screen that followed it.
  void see(int shown) {
    if (accepting_ && shown != leave_question) {
      ++(shown == refusal ? out_.offers_refused : out_.offers_accepted);
    }
    accepting_ = false;
  }

  void answer(int shown) {
    const bool yes = question(shown) && steps_.draw(0, 2) > 0;
    if (yes && shown == offer_question) ++out_.offers_sent;
    accepting_ = yes && shown != offer_question;
    steps_.press(yes ? "Y" : "N");
  }

 private:
  call_steps& steps_;
  reading_outcome& out_;
  bool accepting_ = false;  // the last key accepted an offer
};

}  // namespace

bool read_messages(call_steps& steps, reading_outcome& out) {
  steps.press("M");
  if (steps.expect({message_center_title}, "the Message Center") != 0) return false;
  steps.press("V");
  reader_answers answers(steps, out);
  // The reader leaves with Q only at a message, not at a question.
  for (int read = 0;; ++read) {
    const int shown = next_screen(steps);
    if (shown < 0) return false;
    answers.see(shown);
    if (shown == no_more || (read >= most_messages && !question(shown))) break;
    answers.answer(shown);
  }
  steps.press("Q");
  if (steps.expect({message_center_title}, "the Message Center after reading") != 0) return false;
  steps.press("R");
  return steps.expect({lounge_title}, "the Star Lounge after the Message Center") == 0;
}

}  // namespace e2e::multinode
