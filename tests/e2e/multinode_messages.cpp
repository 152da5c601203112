/*
 * Keeps an account of a message base from one look to the next and reports what changed in it that
 * should not have. A look at a readable base first checks the index by itself, then compares the
 * live messages with those remembered, and last adds the new ones to the memory. Looks must be
 * taken in the order the base was read, since the highest next number so far tells which numbers
 * are new. Revolt reports are read apart from this, out of a stored message's lines.
 */
#include "tests/e2e/multinode_messages.h"

#include <cstdio>
#include <cstring>
#include <set>

#include "core/vocabulary.h"

namespace e2e::multinode {
namespace {

constexpr std::size_t line_width = 80;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size(); start += line_width) {
    const std::string line = text.substr(start, line_width);
    lines.push_back(line.substr(0, line.find('\0')));
  }
  return lines;
}

bool same(const message_header& a, const message_header& b) {
  return a.number == b.number && a.to == b.to && a.from == b.from && a.sent == b.sent &&
         a.to_kind == b.to_kind && a.from_kind == b.from_kind && a.special == b.special &&
         a.slot == b.slot;
}

std::string describe(const char* format, unsigned long number) {
  char text[160];
  std::snprintf(text, sizeof text, format, number);
  return text;
}

}  // namespace

bool read_revolt_report(const seen_message& message, revolt_report& report) {
  if (message.lines.empty()) return false;
  const std::string& first = message.lines.front();
  // The last match is taken, so a colony whose own name contains " (Star " still yields the
  // numbers at the end of the line.
  const std::size_t star = first.rfind(" (Star ");
  if (first.rfind("Colony ", 0) != 0 || star == std::string::npos ||
      std::sscanf(first.c_str() + star, " (Star %d, Planet %d) has had a revolt!", &report.system,
                  &report.planet) != 2) {
    return false;
  }
  report.independence = false;
  for (const std::string& line : message.lines) {
    if (line.find("claimed independence.") != std::string::npos) report.independence = true;
  }
  return true;
}

void message_ledger::check_structure(const message_base_view& view,
                                     std::vector<std::string>& findings) const {
  bool ended = false;
  bool first = true;
  std::uint32_t previous = 0;
  std::set<int> slots;
  for (std::size_t i = 0; i < view.entries.size(); ++i) {
    const message_header& entry = view.entries[i];
    if (entry.slot == 0) {
      ended = true;
      continue;
    }
    const unsigned long number = entry.number;
    if (ended)
      findings.push_back(describe("message %lu stands after the end of the index", number));
    // One entry must stay free as the end mark, so an index of 10 entries holds at most 9
    // messages.
    if (i + 1 == view.entries.size()) findings.push_back("the last index entry is in use");
    if (entry.slot > view.entries.size() || !slots.insert(entry.slot).second) {
      findings.push_back(describe("message %lu has a bad or shared text slot", number));
    }
    if (number >= view.next_number) {
      findings.push_back(describe("message %lu is not below the next number", number));
    }
    // Number 0 can be a valid first message, so the first entry is not compared with the initial
    // previous; after it, an equal number is as wrong as a smaller one.
    if (!first && entry.number <= previous) {
      findings.push_back(describe("message %lu stands out of order", number));
    }
    if (!view.texts[i]) findings.push_back(describe("the text of message %lu is missing", number));
    first = false;
    previous = entry.number;
  }
}

void message_ledger::take(const message_base_view& view, std::vector<std::string>& findings) {
  ++looks_;
  if (!view.readable) {
    findings.push_back("the message index cannot be read");
    return;
  }
  check_structure(view, findings);
  std::map<std::uint32_t, seen_message> live;
  for (std::size_t i = 0; i < view.entries.size() && view.entries[i].slot != 0; ++i) {
    live[view.entries[i].number] = {view.entries[i], lines_of(view.texts[i].value_or(""))};
  }
  if (view.next_number < next_number_) {
    findings.push_back(describe("the next message number went back below %lu", next_number_));
  }
  // Seen messages below this number count as pushed out. In an empty base it is the next number,
  // which clears every seen message below that.
  const std::uint32_t oldest = live.empty() ? view.next_number : live.begin()->first;
  for (const auto& [number, message] : seen_) {
    if (number < oldest) continue;
    const auto now = live.find(number);
    if (now == live.end()) {
      if (message.header.special == message_plain) {
        findings.push_back(describe("message %lu was lost", number));
      }
    } else if (!same(now->second.header, message.header) || now->second.lines != message.lines) {
      findings.push_back(describe("message %lu changed after it was stored", number));
    }
  }
  // A message no look saw is missed only where enough newer ones could have pushed it out; one
  // gone sooner was a request or an offer the reader deleted once it was answered.
  const auto capacity = static_cast<std::uint32_t>(view.entries.size());
  // With 10 entries and next number 11, number 1 has 9 newer messages and can be reported (1 + 10
  // <= 11); number 2 has 8 and cannot.
  for (std::uint32_t number = next_number_;
       number < view.next_number && number < oldest && number + capacity <= view.next_number;
       ++number) {
    findings.push_back(describe("message %lu was pushed out before the run could see it", number));
  }
  // emplace leaves a number already known as it was first seen, so a changed message is compared
  // with its original at each later look.
  for (auto& [number, message] : live) seen_.emplace(number, std::move(message));
  next_number_ = std::max(next_number_, view.next_number);
}

}  // namespace e2e::multinode
