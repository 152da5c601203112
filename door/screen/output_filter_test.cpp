/*
 * Runs byte streams through the filter and checks what it leaves out and that the screen still
 * ends up the same. filtered() plays the part of the sender: it collects what the filter gives and
 * takes dead drawing back. The table pins the exact bytes for known cases, while seeded random
 * streams try mixtures of pieces. Both are filtered byte by byte and in runs, which must agree,
 * and both are replayed on two screen models, the full stream against the shortened one.
 */
#include "door/screen/output_filter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "door/testing/drop_files_testing.h"
#include "door/testing/screen_model.h"

namespace {

// What the caller's line gets: dead drawing taken back as the door's output does; with runs,
// plain text is taken a run at a time.
std::string filtered(std::string_view stream, bool runs = false) {
  output_filter filter;
  std::string sent;
  std::size_t run_mark = 0;
  while (!stream.empty()) {
    if (runs) {
      const std::size_t taken = filter.put_run(stream, sent);
      stream.remove_prefix(taken);
      // A return of 0 means that the next byte ends or begins a drawing, so it has to go through
      // put(); otherwise the loop would never move on.
      if (taken > 0) continue;
    }
    std::string out;
    filter.put(static_cast<unsigned char>(stream.front()), out);
    stream.remove_prefix(1);
    // The order matters: dead bytes go first, then the mark is measured from the shortened length,
    // and only then is out added, since run_start() counts from its front. With \x1b[0mAB, a bell
    // and CD, sent is 6 bytes when the bell comes, so the mark becomes 7; CD makes 9, and the
    // clear with its placement cuts back to 7.
    if (filter.drawing_dead()) sent.resize(run_mark);
    if (filter.run_start() != std::string::npos) run_mark = sent.size() + filter.run_start();
    sent += out;
  }
  // A placement or erase at the very end of the stream is still held back and would otherwise be
  // missing.
  filter.finish(sent);
  return sent;
}

std::string erase(int count) {
  std::string steps;
  for (int i = 0; i < count; ++i) steps += "\b \b";
  return steps;
}

void expect_same_screen(const std::string& stream, const std::string& sent) {
  screen_model full;
  screen_model shortened;
  full.feed(stream);
  shortened.feed(sent);
  EXPECT_EQ(shortened.text(), full.text());
  EXPECT_EQ(shortened.cursor_column(), full.cursor_column());
  EXPECT_EQ(shortened.cursor_row(), full.cursor_row());
}

struct filter_case {
  const char* what;
  std::string stream;
  std::string sent;
};

// googletest finds this through the type's namespace and names the case with it, instead of
// dumping the struct's bytes.
void PrintTo(const filter_case& c, std::ostream* out) { *out << c.what; }

// The erase cases that get shorter begin with \r, which makes the column known. Three erases of 3
// bytes each shrink to three backspaces when three new characters cover the cells; when only x
// follows, the two cells left over are blanked and two backspaces bring the cursor back. In the
// last case the literal is split before 7, as the hex escape would take that digit in too.
const filter_case filter_cases[] = {
    {"first colour is sent", "\x1b[0;33mA", "\x1b[0;33mA"},
    {"colour in force is not sent again", "\x1b[0;33mA\x1b[0;33mB\x1b[0;1;33mC\x1b[0;33;1mD",
     "\x1b[0;33mAB\x1b[0;1;33mCD"},
    {"reset after reset", "\x1b[0m\x1b[m\x1b[0;0mA", "\x1b[0mA"},
    {"unknown attribute keeps colours unknown", "\x1b[0;33m\x1b[4mA\x1b[4mB",
     "\x1b[0;33m\x1b[4mA\x1b[4mB"},
    {"second clear of a cleared screen", "\x1b[2J\x1b[2JA", "\x1b[2JA"},
    {"clear, home, clear", "\x1b[2J\x1b[1;1H\x1b[2JA", "\x1b[2J\x1b[1;1HA"},
    {"clear after a move elsewhere stays", "\x1b[2J\x1b[5;5H\x1b[2JA", "\x1b[2J\x1b[5;5H\x1b[2JA"},
    {"clear after text stays", "\x1b[2JA\x1b[2J", "\x1b[2JA\x1b[2J"},
    {"clear after a new colour stays", "\x1b[2J\x1b[0;44m\x1b[2J", "\x1b[2J\x1b[0;44m\x1b[2J"},
    {"a move replaced by the next", "\x1b[5;5H\x1b[6;6H\x1b[7;7HX", "\x1b[7;7HX"},
    {"a move across a colour already in force", "\x1b[0m\x1b[5;5H\x1b[0m\x1b[6;6HX",
     "\x1b[0m\x1b[6;6HX"},
    {"a move before a new colour", "\x1b[0m\x1b[5;5H\x1b[0;1m\x1b[6;6HX",
     "\x1b[0m\x1b[5;5H\x1b[0;1m\x1b[6;6HX"},
    {"the last move leaves before the wait", "A\x1b[24;1H", "A\x1b[24;1H"},
    {"counter steps write over the erased digits", "\r  0%" + erase(3) + " 5%" + erase(3) + "10%",
     "\r  0%\b\b\b 5%\b\b\b10%"},
    {"shorter text blanks the rest", "\rabcd" + erase(3) + "x\r\n", "\rabcd\b\b\bx  \b\b\r\n"},
    {"a typed character erased", "\rName: X" + erase(1), "\rName: X\b \b"},
    {"column unknown: erased as it came", "abc" + erase(2) + "x", "abc" + erase(2) + "x"},
    {"column unknown once a line is filled to its end",
     "\r" + std::string(80, '=') + erase(1) + "x", "\r" + std::string(80, '=') + erase(1) + "x"},
    {"erasing past the line start", "\rab" + erase(3) + "x", "\rab" + erase(3) + "x"},
    {"a colour after an erase", "\rabc" + erase(2) + "\x1b[0;33mx",
     "\rabc" + erase(2) + "\x1b[0;33mx"},
    {"lone backspaces and blanks", "\rab\b\bc \b", "\rab\b\bc \b"},
    {"drawing before a clear and a placement is dead",
     "\x1b[0m\x1b[5;3H\x1b[0;1;36m<A>\x1b[2J\x1b[HX", "\x1b[0;1;36m\x1b[2J\x1b[HX"},
    {"the clear needs no colour the dead bytes only passed through",
     "\x1b[0mA\a\x1b[0;33mB\x1b[0m\x1b[2J\x1b[HX", "\x1b[0mA\a\x1b[2J\x1b[HX"},
    {"a bell keeps what came before it", "\x1b[0mAB\aCD\x1b[2J\x1b[1;1HX",
     "\x1b[0mAB\a\x1b[2J\x1b[1;1HX"},
    {"a saved cursor keeps what came before it", "\x1b[0mA\x1b[sB\x1b[2J\x1b[HX",
     "\x1b[0mA\x1b[s\x1b[2J\x1b[HX"},
    {"a mode change keeps what came before it", "\x1b[0mA\x1b[?25lB\x1b[2J\x1b[HX",
     "\x1b[0mA\x1b[?25l\x1b[2J\x1b[HX"},
    {"a clear not followed by a placement keeps the drawing", "\x1b[0mAB\x1b[2JX",
     "\x1b[0mAB\x1b[2JX"},
    {"colours changed to ones not known keep the drawing", "\x1b[0m\x1b[4mA\x1b[2J\x1b[HX",
     "\x1b[0m\x1b[4mA\x1b[2J\x1b[HX"},
    {"drawing that changed no colours goes where the colours are not known",
     "\x1b[5;5HAB\x1b[2J\x1b[HX", "\x1b[2J\x1b[HX"},
    {"a sequence too long to be the door's own passes as it is",
     "\x1b[0m\x1b[" + std::string(40, '1') + "mA", "\x1b[0m\x1b[" + std::string(40, '1') + "mA"},
    {"other sequences pass",
     "\x1b[?25l\x1b[s\x1b[u\x1b"
     "7",
     "\x1b[?25l\x1b[s\x1b[u\x1b"
     "7"},
};

class output_filter_test : public ::testing::TestWithParam<filter_case> {};

TEST_P(output_filter_test, SendsLessAndLeavesTheSameScreen) {
  const filter_case& c = GetParam();
  const std::string sent = filtered(c.stream);
  EXPECT_EQ(sent, c.sent);
  EXPECT_EQ(filtered(c.stream, true), sent) << "plain text taken a run at a time";
  expect_same_screen(c.stream, sent);
}

INSTANTIATE_TEST_SUITE_P(Streams, output_filter_test, ::testing::ValuesIn(filter_cases), case_name);

TEST(output_filter, RandomScreensLookTheSameAsTheFullStream) {
  // The 30 dashes after a placement at column 70 run past column 80, where the filter no longer
  // knows the column.
  const std::vector<std::string> pieces = {
      "\x1b[2J", "\x1b[1;1H", "\x1b[3;70H", "\x1b[12;1H", "\x1b[0;33m", "\x1b[0;1;33m",
      "\x1b[0m", "\x1b[K",    "\r",         "\n",         "\r\n",       "\b \b",
      "\b",      " ",         "ab",         "12%",        "x",          std::string(30, '-')};
  // The fixed seed gives the same 300 streams each time, so the traced run number is enough to
  // find a failing one again.
  std::minstd_rand random(5);
  for (int run = 0; run < 300; ++run) {
    std::string stream;
    for (int i = 0; i < 60; ++i) stream += pieces[random() % pieces.size()];
    SCOPED_TRACE(run);
    const std::string sent = filtered(stream);
    expect_same_screen(stream, sent);
    EXPECT_EQ(filtered(stream, true), sent) << "plain text taken a run at a time";
  }
}

// Without forget() the second colour would be dropped as already in force, and out would hold the
// sequence once.
TEST(output_filter, ForgettingTheTerminalSendsTheNextColourAgain) {
  output_filter filter;
  std::string out;
  for (const char c : std::string("\x1b[0;33m")) filter.put(static_cast<unsigned char>(c), out);
  filter.forget();
  for (const char c : std::string("\x1b[0;33m")) filter.put(static_cast<unsigned char>(c), out);
  EXPECT_EQ(out, "\x1b[0;33m\x1b[0;33m");
}

}  // namespace
