/*
 * Moves credits between the ship, a colony's taxes or loan, and the player's bank account. Taxes,
 * loan payments and the debt report are callbacks run through change_own_colony, and their result
 * tells whether they changed the colony. Banking changes no colony: it loads the one in orbit only
 * to test port access, then moves credits inside the player's own record and stores that.
 */
#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/data_files.h"
#include "core/game_state.h"
#include "flight/commands.h"
#include "flight/dry_command.h"
#include "flight/errors.h"
#include "flight/flight_session.h"
#include "flight/flight_state.h"
#include "flight/orbited_colony.h"
#include "flight/planet_commands.h"

namespace {

bool collect_taxes(colony_record& c) {
  // Only whole credits are paid out: of 12.7 the ship gets 12 and 0.7 stays with the colony.
  const double collected = std::floor(c.taxes);
  game().roster.ship.credits += collected;
  c.taxes = std::max(0.0, c.taxes - collected);
  show_report({amount_text(collected, "credits collected").c_str()});
  return true;
}

bool pay_loan(colony_record& c) {
  ship_record& ship = game().roster.ship;
  double amount = read_decimal(flight().command.words[1]);
  if (amount < 0.0 || amount > ship.credits) {
    show_error(flight_error::invalid_amount);
    return false;
  }
  // The typed amount is tested against the ship's credits before it is cut to the loan. With 800
  // credits and a loan of 300, typing 500 pays 300; with only 400 credits the same 500 is refused.
  amount = std::min(amount, c.loan_left);
  show_report({amount_text(amount, "credits payed").c_str()});
  c.loan_left -= amount;
  ship.credits -= amount;
  return true;
}

bool report_debt(colony_record& c) {
  show_report({amount_text(c.loan_left, "credits owed").c_str()});
  // Nothing was changed, unlike after a collection or a payment.
  return false;
}

char option_letter(const char* word) {
  // toupper needs a value in the unsigned char range, hence the inner cast. An empty word gives
  // the null character, which bank_command answers as an invalid option.
  return static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
}

// The amount of a word, A for all of what the source holds; false after the error popup.
bool read_transfer(const char* word, double all, double& amount) {
  amount = is_all_word(word) ? all : read_decimal(word);
  if (amount > all) {
    show_error(flight_error::too_much);
    return false;
  }
  if (amount < 0.0) {
    show_error(flight_error::invalid_amount);
    return false;
  }
  return true;
}

// Both balances are references into the player's record, so they change together before the single
// store; a refused amount leaves both alone.
void move_credits(double& from, double& to, const char* done) {
  double amount = 0.0;
  if (!read_transfer(flight().command.words[2], from, amount)) return;
  from -= amount;
  to += amount;
  store_own_ship();
  show_report({amount_text(amount, "credits").c_str(), done});
}

}  // namespace

void tax_command() { change_own_colony(flight_error::not_owned, collect_taxes); }

void pay_command() { change_own_colony(flight_error::not_owned, pay_loan); }

void debt_command() { change_own_colony(flight_error::not_owned, report_debt); }

void bank_command() {
  const std::int16_t number = orbited_colony(flight_error::no_colony_here);
  if (number == no_colony) return;
  load_colony(number);
  // The player may have joined or left a team on another node since login.
  load_index();
  // Needs the colony loaded above, since owner and port access come from the shared record.
  if (!port_open_to_player(game().colony.owner, game().colony.port_access)) {
    show_error(flight_error::no_permission);
    return;
  }
  roster_record& roster = game().roster;
  switch (option_letter(flight().command.words[1])) {
    case 'B':
      // Only the display is rounded down; the fraction stays in the account.
      show_report({"You currently have",
                   amount_text(std::floor(roster.bank_credits), "credits").c_str(),
                   "in your account."});
      break;
    case 'D':
      move_credits(roster.ship.credits, roster.bank_credits, "deposited.");
      break;
    case 'W':
      move_credits(roster.bank_credits, roster.ship.credits, "withdrawn.");
      break;
    default:
      show_error(flight_error::invalid_banking_option);
  }
}
