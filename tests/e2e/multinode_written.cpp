/*
 * Compares the notes each player reports having written with the messages in the ledger and
 * returns one line of text per discrepancy, so an empty result means agreement. The ledger is
 * first indexed by the first line of each captain's message. Every note is then looked up by its
 * text, and a note found exactly once goes on to the checks of sender, addressee and numbering.
 */
#include "tests/e2e/multinode_written.h"

#include <cstdint>
#include <map>

#include "core/vocabulary.h"

namespace e2e::multinode {
namespace {

// Every message a caller wrote, by the text of its first line.
std::multimap<std::string, const seen_message*> by_first_line(const message_ledger& ledger) {
  std::multimap<std::string, const seen_message*> notes;
  for (const auto& [number, message] : ledger.messages()) {
    if (message.header.from_kind == kind_captain && !message.lines.empty()) {
      // The map keeps pointers into the ledger, so it must not outlive the ledger's messages.
      notes.emplace(message.lines.front(), &message);
    }
  }
  return notes;
}

bool addressed_as_written(const message_header& header, const game_dir& dir, int from,
                          const written_message& note) {
  if (header.from != from) return false;
  if (note.to_user.empty()) return header.to_kind == kind_all;
  return header.to_kind == kind_captain && header.to == slot_of(dir, note.to_user);
}

}  // namespace

std::vector<std::string> check_written_messages(const game_dir& dir,
                                                const std::vector<player_expectation>& players,
                                                const message_ledger& ledger) {
  std::vector<std::string> out;
  const auto notes = by_first_line(ledger);
  for (const player_expectation& p : players) {
    const int from = slot_of(dir, p.who.user);
    std::uint32_t previous = 0;
    for (const written_message& note : p.written) {
      const auto [first, last] = notes.equal_range(note.text);
      const auto count = std::distance(first, last);
      if (count == 0 && note.sure) out.push_back("\"" + note.text + "\" was never stored");
      if (count > 1) out.push_back("\"" + note.text + "\" was stored more than once");
      // With no copy or several there is no single header to judge; previous then keeps the number
      // of the last note found exactly once.
      if (count != 1) continue;
      const message_header& header = first->second->header;
      if (!addressed_as_written(header, dir, from, note)) {
        out.push_back("\"" + note.text + "\" is stored with the wrong sender or addressee");
      }
      // After a note numbered 7, one numbered 5 is reported, and the next is then measured against
      // 5.
      if (header.number < previous) {
        out.push_back("\"" + note.text + "\" is numbered before an earlier note of its writer");
      }
      previous = header.number;
    }
  }
  return out;
}

}  // namespace e2e::multinode
