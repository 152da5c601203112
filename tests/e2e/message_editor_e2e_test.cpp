// The full-screen text editor on a real terminal, composing a message and editing the
// bulletin, and the bytes it stores.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "tests/e2e/driver_session.h"

namespace e2e {
namespace {

constexpr std::string_view help_bottom_row =
    "   [^O] Insert Line  [^K] Delete Line   [^A] Exit, No Save  [^Z] Exit, Save";

std::string repeated(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Waits until the editor has drawn its help bar and put the cursor where it waits for a key,
// with window_text on window_row (the window is drawn after the help bar).
bool editor_ready(door_session& s, position cursor, int window_row = -1,
                  std::string_view window_text = "") {
  return s.wait_until([&] {
    return s.row_text(23) == help_bottom_row && s.cursor() == cursor &&
           (window_row < 0 || s.row_text(window_row) == window_text);
  });
}

// Saves with Ctrl-Z and waits for the driver to report.
void save_message(door_session& s) {
  s.type("\x1a");
  ASSERT_TRUE(s.wait_for_output("Compose returned 1.")) << s.dump();
  ASSERT_EQ(s.wait_exit(), 0);
}

struct wrap_case {
  const char* name;
  std::string typed;
  std::string first_row;
  std::string second_row;
  position cursor;
  std::string stored;
};

TEST(EditorEndToEnd, TypingPastTheLastColumnWrapsTheLastWordOrJustContinues) {
  const std::string blocks = repeated("abcd ", 15);  // columns 0-74, a blank in 74
  const wrap_case cases[] = {
      {"a word across column 79 moves on",
       blocks + "wrapping",
       blocks.substr(0, 74),
       "wrapping",
       {8, 4},
       nul_padded_line(blocks.substr(0, 74)) + "wrapping"},
      {"a line without a blank just goes on",
       std::string(85, 'x'),
       std::string(80, 'x'),
       "xxxxx",
       {5, 4},
       std::string(85, 'x')},
      {"a blank in column 79 moves nothing",
       blocks + "abcd next",
       blocks + "abcd",
       "next",
       {4, 4},
       nul_padded_line(blocks + "abcd") + "next"},
  };
  for (const wrap_case& c : cases) {
    SCOPED_TRACE(c.name);
    game_dir dir;
    door_session s(driver_options(dir, {"compose"}));
    ASSERT_TRUE(editor_ready(s, {0, 3})) << s.dump();
    EXPECT_EQ(s.row_text(0), "To  : Ivo Marsh");
    EXPECT_EQ(s.row_text(1), "From: Rhea Tarn");
    s.type(c.typed);
    ASSERT_TRUE(s.wait_until([&] { return s.cursor() == c.cursor; })) << s.dump();
    EXPECT_EQ(s.row_text(3), c.first_row) << s.dump();
    EXPECT_EQ(s.row_text(4), c.second_row) << s.dump();
    save_message(s);
    EXPECT_EQ(file_bytes(dir / "MSGS.0"), c.stored);
  }
}

TEST(EditorEndToEnd, InsertingALineIntoAFullBufferLosesTheLastLine) {
  game_dir dir;
  door_session s(driver_options(dir, {"compose", "3"}));
  // A text of three lines ends right after the third row of the window.
  ASSERT_TRUE(editor_ready(s, {0, 3}, 6, "END OF MESSAGE")) << s.dump();
  EXPECT_EQ(s.cell(0, 6).foreground, red);

  s.type("one\rtwo\rthree");
  ASSERT_TRUE(s.wait_until([&] { return s.cursor() == position{5, 5}; })) << s.dump();
  s.type("\x15\x0f");  // Ctrl-U to the top, Ctrl-O
  ASSERT_TRUE(s.wait_until([&] {
    return s.row_text(4) == "one" && s.row_text(5) == "two" && s.cursor() == position{0, 3};
  })) << s.dump();
  EXPECT_EQ(s.row_text(3), "");
  EXPECT_EQ(s.row_text(6), "END OF MESSAGE");
  EXPECT_EQ(s.cell(0, 6).foreground, red);

  // Below the text neither typing nor inserting is possible.
  s.type("\x16\x16\x16");
  ASSERT_TRUE(s.wait_until([&] { return s.cursor() == position{0, 6}; })) << s.dump();
  for (const char* key : {"z", "\x0f"}) {
    ASSERT_TRUE(rings(s, key)) << s.dump();
  }
  save_message(s);
  EXPECT_EQ(file_bytes(dir / "MSGS.0"), nul_padded_line(" ") + nul_padded_line("one") + "two");
}

TEST(EditorEndToEnd, BackspaceInColumnZeroBlanksTheLastColumnOfTheSameLine) {
  game_dir dir;
  door_session s(driver_options(dir, {"compose"}));
  ASSERT_TRUE(editor_ready(s, {0, 3})) << s.dump();
  // After a wrap with nothing to carry the cursor waits at the start of the next row, not in
  // the last column.
  s.type(std::string(80, 'x'));
  ASSERT_TRUE(s.wait_until([&] { return s.cursor() == position{0, 4}; })) << s.dump();
  // Ctrl-T back up to the start of the full line, then the terminal's Backspace key (DEL).
  s.type("\x14\x7f");
  ASSERT_TRUE(s.wait_until([&] {
    return s.cursor() == position{79, 3} && s.row_text(3) == std::string(79, 'x');
  })) << s.dump();
  save_message(s);
  EXPECT_EQ(file_bytes(dir / "MSGS.0"), std::string(79, 'x'));
}

std::uint32_t little_endian_u32(std::string_view bytes) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[i]);
  return value;
}

TEST(EditorEndToEnd, TheBulletinEditorCreatesItsFileAndLoadsItAgain) {
  game_dir dir;
  constexpr std::string_view title = "S Y S O P   B U L L E T I N";
  const auto started = static_cast<std::uint32_t>(std::time(nullptr));
  {
    door_session s(driver_options(dir, {"bulletin", "BULLETIN.DAT"}));
    ASSERT_TRUE(editor_ready(s, {0, 2})) << s.dump();
    EXPECT_EQ(s.console().find_in_row(0, title), centred_column(title.size()));
    EXPECT_EQ(s.cell(centred_column(title.size()), 0).foreground, frame_colour);
    EXPECT_EQ(s.row_text(1), repeated("\u2550", 80));
    EXPECT_EQ(s.row_text(20), repeated("\u2550", 80));

    s.type("Welcome aboard   \r\r  Fly safe.\x1a");
    ASSERT_TRUE(s.wait_for_output("Bulletin returned 0.")) << s.dump();
    const auto saving = s.console().as_it_stood_after("The bulletin is being saved.");
    ASSERT_NE(saving, nullptr);
    EXPECT_EQ(saving->find_in_row(10, "The bulletin is being saved."), centred_column(28));
    EXPECT_EQ(saving->cell(centred_column(28), 10).foreground, frame_colour);
    ASSERT_EQ(s.wait_exit(), 0);
  }
  const auto finished = static_cast<std::uint32_t>(std::time(nullptr));

  // The save time, then 100 lines whose trailing blanks are NULs; the blank line keeps its
  // first blank and the empty lines at the end are NUL throughout.
  const std::string stored = file_bytes(dir / "BULLETIN.DAT");
  ASSERT_EQ(stored.size(), 4u + 8000u);
  EXPECT_GE(little_endian_u32(stored), started);
  EXPECT_LE(little_endian_u32(stored), finished);
  std::string text =
      nul_padded_line("Welcome aboard") + nul_padded_line(" ") + nul_padded_line("  Fly safe.");
  text.resize(8000, '\0');
  EXPECT_EQ(stored.substr(4), text);

  door_session again(driver_options(dir, {"bulletin", "BULLETIN.DAT"}));
  ASSERT_TRUE(editor_ready(again, {0, 2}, 4, "  Fly safe.")) << again.dump();
  EXPECT_EQ(again.row_text(2), "Welcome aboard");
  EXPECT_EQ(again.row_text(3), "");
  // Ctrl-A leaves the file as it was.
  again.type("x\x01");
  ASSERT_TRUE(again.wait_for_output("Bulletin returned 0.")) << again.dump();
  ASSERT_EQ(again.wait_exit(), 0);
  EXPECT_EQ(file_bytes(dir / "BULLETIN.DAT"), stored);
}

}  // namespace
}  // namespace e2e
