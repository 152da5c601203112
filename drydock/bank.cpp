/*
 * Runs the bank menu and moves credits between the ship, the player's account and another
 * Captain's account. Each transaction gets its ceiling from offered(), shows it with ask_range()
 * and has ask_credits() return an amount within it or -1. Deposits and withdrawals change the
 * roster in memory and then store it, while a transfer changes both records inside one
 * store_roster_with() call, which can still refuse an amount the prompt accepted. The receiver's
 * message is written only after that call succeeds.
 */
#include "drydock/bank.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "community/message_center.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "core/numbers.h"
#include "core/roster_pair.h"
#include "core/vocabulary.h"
#include "door/door.h"

namespace {

constexpr int answer_width = 15;

// floor of a balance for the prompts; a balance that is not a finite number offers nothing.
double offered(double balance) {
  const double whole = std::floor(balance);
  return std::isfinite(whole) && whole > 0.0 ? whole : 0.0;
}

// Asks for an amount from 0 to most; -1 when the answer lies outside.
double ask_credits(double most) {
  char first[32];
  std::snprintf(first, sizeof first, "%0.0f", most);
  char answer[answer_width + 1] = {};
  input_line(answer, answer_width, true, first, false);
  // A balance too long for the answer's width is taken whole when Enter takes the default.
  const bool whole_default =
      std::strlen(first) > answer_width && std::strncmp(answer, first, answer_width) == 0;
  // For a balance of 1e20 first holds 21 digits but answer only the leading 15, which would read
  // as 1e14; most is used instead.
  const double v = whole_default ? most : whole_credits(answer);
  // The range test is negated so that a NaN, which fails both comparisons, is refused too.
  if (!(v >= 0.0 && v <= most)) {
    door_printf("%s\r\n\r\nThat is an invalid value.", colour_code(4));
    return -1.0;
  }
  return v;
}

void ask_range(const char* question, double most) {
  door_printf("%s\r\n(%s0-%0.0f, default = %0.0f%s)? %s", question, colour_code(10), most, most,
              colour_code(2), colour_code(7));
}

void finish() {
  door_printf("%s", colour_code(7));
  press_any_key("", "");
}

void tell_receiver(int receiver_slot, double amount) {
  clear_message_text();
  char line[96];
  std::snprintf(line, sizeof line, "%0.0f credits have been transferred into", amount);
  set_message_line(0, line);
  std::snprintf(line, sizeof line, "your account by Captain %.25s.",
                game().index[static_cast<std::size_t>(game().current_slot)].captain_name);
  set_message_line(1, line);
  message_header header;
  header.to = static_cast<std::int16_t>(receiver_slot);
  header.to_kind = kind_captain;
  header.from_kind = kind_bank;
  write_message(false, header);
}

// Both balances move in one step; false when the account no longer holds the amount or the
// receiver's could not take it.
bool send_credits(int receiver_slot, double amount) {
  return store_roster_with(receiver_slot, [amount](roster_record& mine, roster_record& other) {
    const double received = other.bank_credits + amount;
    // Both tests come before either balance changes, so a refusal leaves the two records as they
    // were. The negated comparison also refuses a balance that is NaN.
    if (!(mine.bank_credits >= amount) || !std::isfinite(received)) return false;
    mine.bank_credits -= amount;
    other.bank_credits = received;
    return true;
  });
}

void move_credits(bool into_bank) {
  clear_screen();
  move_cursor(0, 0);
  ship_record& ship = game().roster.ship;
  double& bank_credits = game().roster.bank_credits;
  const double most = offered(into_bank ? ship.credits : bank_credits);
  char question[96];
  std::snprintf(question, sizeof question, "%sHow many credits do you want to %s your account",
                colour_code(2), into_bank ? "deposit into" : "withdraw from");
  ask_range(question, most);
  const double v = ask_credits(most);
  if (v >= 0.0) {
    // Only the whole amount moves: depositing 1234 of 1234.9 credits leaves 0.9 in the ship. A
    // refused answer gives -1 and skips this.
    ship.credits += into_bank ? -v : v;
    bank_credits += into_bank ? v : -v;
    door_printf("\r\n\r\n%s%0.0f credits%s have been %s your account.", colour_code(10), v,
                colour_code(2), into_bank ? "deposited into" : "withdrawn from");
  }
  door_printf("%s", colour_code(7));
  store_roster();
  press_any_key("", "");
}

int choose_in_bank(const dock_visit& visit) {
  char deposit_text[64];
  char withdraw_text[64];
  std::snprintf(deposit_text, sizeof deposit_text, "Deposit credits (%0.0f in your ship)",
                std::floor(game().roster.ship.credits));
  std::snprintf(withdraw_text, sizeof withdraw_text, "Withdraw credits (%0.0f in the bank)",
                std::floor(game().roster.bank_credits));
  // The letters "DWTR" passed to run_menu() follow the order of these items, so change the two
  // together.
  const char* items[] = {deposit_text, withdraw_text, "Transfer credits to another player",
                         "Return to Dry Dock", ""};
  char title[80];
  menu_title(title, sizeof title, "F I R S T   I N T E R S T E L L A R   B A N K", game().is_sysop);
  set_expert_allowed(false);
  set_exit_prompt_shown(false);
  return run_menu(visit.top_line, title, items, "DWTR", 0, 10, 2, 15, 7);
}

}  // namespace

// Rounding goes down, so -0.5 becomes -1 and fails the range check. Adding 0.0 turns a negative
// zero into a plain one, which keeps "-0 credits" off the screen.
double whole_credits(const char* answer) { return std::floor(read_decimal(answer)) + 0.0; }

void deposit() { move_credits(true); }
void withdraw() { move_credits(false); }

void transfer_to(int receiver_slot) {
  clear_screen();
  game_state& g = game();
  // The player's own slot is refused before an amount is asked for, so nothing is stored and no
  // message is written.
  if (receiver_slot == g.current_slot) {
    char text[64];
    std::snprintf(text, sizeof text, "%sYou cannot transfer credits to yourself!", colour_code(10));
    print_centered(text, 10);
    finish();
    return;
  }
  const double most = offered(g.roster.bank_credits);
  door_printf("%sTransfering credits to %sCaptain %.25s%s.\r\n\r\n", colour_code(2),
              colour_code(10), g.index[static_cast<std::size_t>(receiver_slot)].captain_name,
              colour_code(2));
  ask_range("How many credits do you want to transfer from your account", most);
  const double v = ask_credits(most);
  if (v >= 0.0) {
    // The ceiling came from the balance in memory, and the account on disk may have changed since,
    // so an amount within the range can still fail here. An amount of 0 passes and is announced
    // like any other.
    if (send_credits(receiver_slot, v)) {
      door_printf("\r\n\r\n%s%0.0f credits%s have been transferred from your account.",
                  colour_code(10), v, colour_code(2));
      tell_receiver(receiver_slot, v);
    } else {
      door_printf("%s\r\n\r\nThat is an invalid value.", colour_code(4));
    }
  }
  finish();
}

void transfer() {
  const int receiver = choose_captain(10, 2);
  if (receiver >= 0) transfer_to(receiver);
}

void bank(const dock_visit& visit) {
  for (;;) {
    const int key = choose_in_bank(visit);
    if (key == 'R') break;
    // The visit is checked again after the menu's wait for a key, so no transaction starts once it
    // has ended.
    if (std::strchr("DWT", key) != nullptr && !visit_goes_on(visit)) break;
    if (key == 'D') deposit();
    if (key == 'W') withdraw();
    if (key == 'T') transfer();
    if (key == key_escape) confirm_exit(22);
  }
  set_expert_allowed(true);
}
