// The many-node run's message ledger: what it takes for a message missed, lost or pushed out.
#include "tests/e2e/multinode_messages.h"

#include <gtest/gtest.h>

#include <ostream>

namespace e2e::multinode {
namespace {

constexpr std::size_t capacity = 10;  // the full base keeps 9

struct look {
  std::uint32_t next_number;
  std::vector<std::uint32_t> live;  // plain messages, oldest first
};

// Fills the front of the index and leaves the rest as default entries; these must have slot 0,
// which is where the ledger stops reading.
message_base_view base_holding(const look& at) {
  message_base_view view;
  view.readable = true;
  view.next_number = at.next_number;
  view.entries.resize(capacity);
  view.texts.resize(capacity);
  for (std::size_t i = 0; i < at.live.size(); ++i) {
    view.entries[i].number = at.live[i];
    view.entries[i].slot = static_cast<std::uint16_t>(i + 1);
    view.texts[i] = "message " + std::to_string(at.live[i]);
  }
  return view;
}

struct ledger_case {
  const char* what;  // the case's name
  std::vector<look> looks;
  std::vector<std::string> findings;
};

// GoogleTest finds this overload by the parameter's namespace and prints the case's name in a
// failure in place of its bytes.
void PrintTo(const ledger_case& c, std::ostream* out) { *out << c.what; }

class MessageLedger : public ::testing::TestWithParam<ledger_case> {};

TEST_P(MessageLedger, TellsMissedAndLostMessagesFromDeletedOnes) {
  message_ledger ledger;
  std::vector<std::string> findings;
  for (const look& at : GetParam().looks) ledger.take(base_holding(at), findings);
  EXPECT_EQ(findings, GetParam().findings);
}

// In the first case 0 + 10 is above next number 3, so the missing 0 and 1 pass as deleted by the
// reader. In the second, 0 + 10 and 1 + 10 are within 11. In the third, 1 is newer than the oldest
// live message 0, so it cannot have been pushed out.
const ledger_case ledger_cases[] = {
    {"RequestsAnsweredBeforeAnyLook", {{0, {}}, {3, {2}}}, {}},
    {"TheFullBasePushedOutWhatNoLookSaw",
     {{0, {}}, {11, {2, 3, 4, 5, 6, 7, 8, 9, 10}}},
     {"message 0 was pushed out before the run could see it",
      "message 1 was pushed out before the run could see it"}},
    {"ASeenMessageGoneBehindAnOlderOne", {{2, {0, 1}}, {2, {0}}}, {"message 1 was lost"}},
};

INSTANTIATE_TEST_SUITE_P(Looks, MessageLedger, ::testing::ValuesIn(ledger_cases),
                         [](const auto& param_info) { return std::string(param_info.param.what); });

}  // namespace
}  // namespace e2e::multinode
