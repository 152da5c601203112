/*
 * Runs a key loop over the shared message base. Each turn reads the index again, settles which
 * message is current, hands a special message to its action and only then waits for a key. The
 * current message is held as a copy of its header and found again by number, because other nodes
 * may change the index between any two steps. Drawing goes from show_message, which fills the
 * header fields and marks the message read, to show_page, which loads and prints the text.
 */
#include "door/messages/message_reader.h"

#include <cstdio>

#include "door/input/clock.h"
#include "door/input/input_line.h"
#include "door/input/key_codes.h"
#include "door/input/keys.h"
#include "door/input/menus.h"
#include "door/input/prompts.h"
#include "door/messages/message_base.h"
#include "door/messages/message_files.h"
#include "door/messages/message_list.h"
#include "door/screen/output.h"
#include "door/screen/text_window.h"

namespace {

// Rows 5 to 19 hold the text, between the rules on rows 4 and 20.
constexpr int page_lines = 15;
constexpr int text_top_row = 5;
constexpr std::size_t field_text_size = 81;

class message_reader {
 public:
  message_reader(MessageBase& base, int player, int from_kind, int special)
      : base_(base), player_(player), from_kind_(from_kind), special_(special) {}

  // Nothing is drawn before the first refresh, which has full set. Q gives the current number, or
  // the next number at the end of the list.
  std::uint32_t run(std::uint32_t first_number) {
    open_message_base(base_);
    take(first_visible(base_, first_number));
    bool full = true;
    for (;;) {
      refresh(full);
      full = false;
      // Going round again lets refresh notice that the action had the message deleted before a key
      // is read.
      if (act_on_special()) continue;
      const int key = to_upper(get_key());
      if (key == 'Q') return has_current_ ? current_.number : base_.next_number;
      if (key == key_ctrl('L')) {
        full = true;
      } else if (key == 'R') {
        full = reply();
      } else {
        act(key);
      }
    }
  }

 private:
  static void bell() { door_printf("\a"); }

  const char* colour(int which) const { return colour_code(which); }

  // Makes the entry at position current (none at the end of the list), from its first page.
  void take(int position) {
    position_ = position;
    has_current_ = is_live(base_, position);
    // A copy, since reading the index again may move or replace the entry.
    current_ = has_current_ ? base_.index[position] : message_header{};
    page_ = 0;
  }

  void select(int position) {
    take(position);
    show_message();
  }

  // Reads the index again and finds the current message in it; when another node removed it,
  // the next visible one becomes current.
  void refresh(bool full) {
    open_message_base(base_);
    // With no current message the position follows the end of the list, so P still steps back from
    // there after new messages arrive.
    const int position = has_current_ ? first_visible(base_, current_.number) : live_count(base_);
    const bool live = is_live(base_, position);
    // A live entry counts as changed when none was current or its number differs; no live entry
    // counts as changed only if there was a current message.
    const bool changed =
        live ? !has_current_ || base_.index[position].number != current_.number : has_current_;
    if (changed) {
      take(position);
    } else {
      position_ = position;
      // The same message may have a newer header, such as a read time set by another node; it is
      // taken over without drawing again.
      if (live) current_ = base_.index[position];
    }
    if (full) draw_frame();
    if (full || changed) show_message();
  }

  // Adding 1 keeps message 0 apart from the 0 that means none, and 64 bits keep the highest number
  // from wrapping to it.
  std::uint64_t seen_mark() const { return std::uint64_t{current_.number} + 1; }

  // The special action runs once for each message that reaches it.
  bool act_on_special() {
    if (!has_current_ || current_.special == 0 || special_seen_ == seen_mark()) {
      return false;
    }
    // Set before the action runs; without it the loop in run would hand over the same message
    // forever.
    special_seen_ = seen_mark();
    const bool remove = base_.special_action != nullptr && base_.special_action(current_);
    command_bar();
    if (remove) delete_message(current_.number);
    return true;
  }

  void act(int key) {
    switch (key) {
      case 'N':
      case '\r':
      case '\n':
        // N on the last visible message moves on to the "No more messages." page; only a further N
        // rings the bell.
        if (has_current_) {
          select(next_visible(base_, position_));
        } else {
          bell();
        }
        break;
      case 'P': {
        const int previous = previous_visible(base_, position_);
        // previous_visible gives back the same position when nothing visible comes before it.
        if (previous != position_) {
          select(previous);
        } else {
          bell();
        }
        break;
      }
      case '=':
        turn_page(has_current_ && more_, 1);
        break;
      case '-':
        turn_page(page_ > 0, -1);
        break;
      case 'S':
        start_at();
        break;
      case 'D':
        ask_delete();
        break;
      case key_escape:
        confirm_exit(21);
        command_bar();
        set_exit_prompt_shown(false);
        break;
      default:
        break;
    }
  }

  // The caller works out whether the step is possible, so page_ never drops below 0 or passes the
  // last page.
  void turn_page(bool possible, int step) {
    if (!possible) {
      bell();
      return;
    }
    page_ += step;
    show_page();
  }

  void draw_frame() {
    clear_screen();
    char title[128];
    std::snprintf(title, sizeof title, "%s%s", colour(base_.bright_colour),
                  base_.title != nullptr ? base_.title : "");
    print_centered(title, 0);
    door_printf("%s", colour(base_.frame_colour));
    const struct {
      int row;
      bool double_line;
    } rules[] = {{1, true}, {4, false}, {20, true}, {22, false}};
    for (const auto& rule : rules) {
      move_cursor(0, rule.row);
      draw_rule(rule.double_line);
    }
    move_cursor(72, 20);
    door_printf("[    ]");
    move_cursor(0, 2);
    door_printf("%sTo  :", colour(base_.text_colour));
    move_cursor(57, 2);
    door_printf("Sent:");
    move_cursor(0, 3);
    door_printf("From:");
    move_cursor(57, 3);
    door_printf("Read:");
    command_bar();
    move_cursor(0, 23);
    // The gaps at columns 20 and 32 take the two eight-digit numbers that show_number writes.
    door_printf("%sMessages range from          to         .", colour(base_.text_colour));
    move_cursor(50, 23);
    door_printf("Current:");
    move_cursor(70, 23);
    door_printf("Page:");
  }

  void command_bar() const {
    move_cursor(0, 21);
    clear_to_eol();
    door_printf(
        "%s[=] [-]  [N] Next  [P] Previous  [R] Reply  [D] Delete  [S] Start at #  [Q] Quit",
        colour(base_.frame_colour));
  }

  void show_number(int column, int row, bool shown, std::uint32_t number) const {
    move_cursor(column, row);
    if (shown) {
      door_printf("%s%08lu", colour(base_.bright_colour), static_cast<unsigned long>(number));
    } else {
      // Eight blanks wipe the number shown before.
      door_printf("        ");
    }
  }

  void show_name(int row, std::int16_t id, std::int16_t kind) const {
    // Starts empty, so without a handler the field is blanked.
    char name[field_text_size] = "";
    if (base_.addressee_name != nullptr) base_.addressee_name(id, kind, name, sizeof name);
    show_field(6, row, 51, name);
  }

  void show_time(int row, std::uint32_t time) const {
    char text[field_text_size] = "";
    if (base_.time_text != nullptr) base_.time_text(time, text, sizeof text);
    show_field(63, row, 17, text);
  }

  void show_field(int column, int row, int width, const char* text) const {
    move_cursor(column, row);
    // Pads and cuts to the exact width, which clears a longer text left from the last message and
    // keeps off the next label.
    door_printf("%s%-*.*s", colour(base_.notice_colour), width, width, text);
  }

  void show_message() {
    const bool empty = live_count(base_) == 0;
    // The range covers the whole base, including messages the player may not see. Its upper end is
    // the last number given out, even if that message is gone.
    show_number(20, 23, !empty, empty ? 0 : base_.index[0].number);
    show_number(32, 23, !empty, base_.next_number - 1);
    show_number(59, 23, has_current_, current_.number);
    if (has_current_) {
      show_name(2, current_.to, current_.to_kind);
      show_name(3, current_.from, current_.from_kind);
      show_time(2, current_.sent);
      // Must come before the read time is shown, so the screen has the time just stored.
      if (current_.read == 0) mark_read();
      show_time(3, current_.read);
    } else {
      show_field(6, 2, 51, "");
      show_field(6, 3, 51, "");
      show_field(63, 2, 17, "");
      show_field(63, 3, 17, "");
    }
    show_page();
  }

  // Another node may have removed the current message since the index was read and given its
  // slot to a new one: the index is read again after the text, and a message that is no longer
  // there with that slot gives way to the next visible one.
  void load_current_text() {
    while (has_current_) {
      // The header holds the text slot plus 1, with 0 for unused.
      load_message_text(base_, current_.slot - 1);
      open_message_base(base_);
      // Both number and slot must still match, or the loaded text could belong to another message.
      // Each miss moves to another message or to the end, and the loop tries again.
      const int position = first_visible(base_, current_.number);
      if (is_live(base_, position) && base_.index[position].number == current_.number &&
          base_.index[position].slot == current_.slot) {
        position_ = position;
        return;
      }
      take(position);
    }
  }

  void show_page() {
    for (int row = text_top_row; row < text_top_row + page_lines; ++row) {
      move_cursor(0, row);
      clear_to_eol();
    }
    more_ = false;
    if (has_current_) {
      const std::uint32_t shown = current_.number;
      load_current_text();
      // The header on screen belongs to the message that went away, so show_message draws the new
      // one, which comes back here for its text. This outer call must then stop, or it would draw
      // over it.
      if (!has_current_ || current_.number != shown) {
        show_message();
        return;
      }
      move_cursor(0, text_top_row);
      door_printf("%s", colour(base_.text_colour));
      more_ = show_text_lines(base_.text, base_.text_size, page_ * page_lines, page_lines,
                              "END OF MESSAGE", base_.text_colour);
    } else {
      char notice[64];
      std::snprintf(notice, sizeof notice, "%sNo more messages.", colour(base_.notice_colour));
      print_centered(notice, 10);
    }
    move_cursor(73, 20);
    if (more_) {
      door_printf("%sMore%s", blink_code(base_.bright_colour), colour(base_.frame_colour));
    } else {
      door_printf("    ");
    }
    move_cursor(76, 23);
    if (has_current_) {
      door_printf("%s%3u", colour(base_.bright_colour), static_cast<unsigned>(page_ + 1));
    } else {
      clear_to_eol();
    }
  }

  // The first node whose player sees the message marks it read.
  void mark_read() {
    const auto now = static_cast<std::uint32_t>(door_clock().wall_time());
    // Stands if the message has been removed in the meantime, so the screen still shows a time.
    std::uint32_t read = now;
    change_message_index(base_, [&] {
      // Looked up by number, because position_ may be out of date by now.
      const int position = position_of(base_, current_.number);
      if (position < 0) return;
      message_header& entry = base_.index[position];
      // A time already set by another node wins and is the one shown.
      if (entry.read == 0) entry.read = now;
      read = entry.read;
    });
    current_.read = read;
  }

  // Leaves the current message as it is; the next refresh finds it gone and moves on. A number no
  // longer in the index is ignored.
  void delete_message(std::uint32_t number) {
    change_message_index(base_, [&] {
      const int position = position_of(base_, number);
      if (position >= 0) delete_message_at(base_, position);
    });
  }

  void ask_delete() {
    // Without a may-delete handler nothing can be deleted here.
    if (!has_current_ || base_.may_delete == nullptr || !base_.may_delete(current_)) {
      bell();
      return;
    }
    move_cursor(0, 21);
    clear_to_eol();
    char prompt[128];
    std::snprintf(prompt, sizeof prompt, "%sDelete this message (%sY/N%s)? %s",
                  colour(base_.frame_colour), colour(base_.bright_colour),
                  colour(base_.frame_colour), colour(base_.bright_colour));
    print_centered(prompt, 21);
    if (get_key_from("YN", true) == 'Y') delete_message(current_.number);
    command_bar();
  }

  void start_at() {
    if (live_count(base_) == 0) {
      bell();
      return;
    }
    const unsigned long oldest = base_.index[0].number;
    const unsigned long newest = base_.next_number - 1;
    // At the end of the list no message is current, so the newest number is offered.
    const unsigned long fallback = has_current_ ? current_.number : newest;
    char default_text[12];
    std::snprintf(default_text, sizeof default_text, "%lu", fallback);
    unsigned long chosen = 0;
    for (;;) {
      move_cursor(0, 21);
      clear_to_eol();
      door_printf("%sStart at which message (%s%lu to %lu, default = %lu%s)? %s",
                  colour(base_.frame_colour), colour(base_.bright_colour), oldest, newest, fallback,
                  colour(base_.frame_colour), colour(base_.bright_colour));
      // Eight digits and the terminator; 99999999 fits in 32 bits, so the cast below loses
      // nothing.
      char answer[9] = "";
      input_line(answer, 8, true, default_text, false);
      // Asks again, with a bell, until the number lies in the range.
      if (parse_number(answer, chosen) && chosen >= oldest && chosen <= newest) break;
      bell();
    }
    command_bar();
    // The chosen number may be deleted or hidden; the next visible message is taken then.
    select(first_visible(base_, static_cast<std::uint32_t>(chosen)));
  }

  // Takes digits only, so an empty text, a sign or a space fails. "12" goes through 1 to 1 * 10 +
  // 2. On failure value may already be changed.
  static bool parse_number(const char* text, unsigned long& value) {
    if (*text == '\0') return false;
    value = 0;
    for (; *text != '\0'; ++text) {
      if (*text < '0' || *text > '9') return false;
      value = value * 10 + static_cast<unsigned long>(*text - '0');
    }
    return true;
  }

  // True when the screen needs drawing again.
  bool reply() {
    if (!has_current_) {
      bell();
      return false;
    }
    // The compose handler gets the original's number, addresses and kinds; sent, read and slot
    // stay 0.
    message_header header;
    header.number = current_.number;
    header.to = current_.to;
    header.from = current_.from;
    header.to_kind = current_.to_kind;
    header.from_kind = current_.from_kind;
    header.special = current_.special;
    if (base_.compose != nullptr && base_.compose(header, true)) {
      // Set after compose, so the sender is the player whatever the handler left there; the
      // addressee is as compose left it.
      header.from = static_cast<std::int16_t>(player_);
      header.from_kind = static_cast<std::int16_t>(from_kind_);
      header.special = static_cast<std::int16_t>(special_);
      write_message(true, header);
    }
    // Also true when nothing was sent, since compose may have drawn over the screen.
    return true;
  }

  MessageBase& base_;
  int player_;
  int from_kind_;
  int special_;
  // An index into base_.index, good only until the index is next read.
  int position_ = 0;
  bool has_current_ = false;
  message_header current_;
  int page_ = 0;
  bool more_ = false;
  // The number + 1 of the last message handed to the special action (0 for none).
  std::uint64_t special_seen_ = 0;
};

}  // namespace

std::uint32_t read_messages(std::uint32_t first_number, int player_id, int from_kind, int special) {
  // A new reader for each call, so the page and the special-action mark start afresh.
  message_reader reader(current_message_base(), player_id, from_kind, special);
  return reader.run(first_number);
}
