#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/multinode_world.h"

// Every message the run has seen in the base, so that a later look can tell a message that
// was lost, changed or stored twice from one the full base pushed out as its oldest.
namespace e2e::multinode {

struct seen_message {
  message_header header;
  std::vector<std::string> lines;  // the text's 80-byte lines, each up to its first NUL
};

// A note a caller wrote in the Message Center, by the text of its first line.
struct written_message {
  std::string text;
  std::string to_user;  // the addressee's user name; empty when sent to All
  bool sure = false;    // the Message Center came back after the save
};

// The colony a revolt report names ("Colony %s (Star %d, Planet %d) has had a revolt!") and
// whether the colony claimed independence in it.
struct revolt_report {
  int system = -1;
  int planet = -1;
  bool independence = false;
};
bool read_revolt_report(const seen_message& message, revolt_report& report);

class message_ledger {
 public:
  // Looks at the base as it stands now; what is wrong with it goes into findings. Nothing
  // deletes messages in these runs but the base itself, when full, pushing out its oldest,
  // and the reader, which deletes a request to join or an offer once it was read.
  void take(const message_base_view& view, std::vector<std::string>& findings);
  const std::map<std::uint32_t, seen_message>& messages() const { return seen_; }
  int looks() const { return looks_; }

 private:
  void check_structure(const message_base_view& view, std::vector<std::string>& findings) const;
  std::map<std::uint32_t, seen_message> seen_;
  std::uint32_t next_number_ = 0;
  int looks_ = 0;
};

}  // namespace e2e::multinode
