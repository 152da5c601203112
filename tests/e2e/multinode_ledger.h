#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/multinode_messages.h"
#include "tests/e2e/multinode_world.h"

// Every credit that enters or leaves a Captain in a many-node run, booked from what the screens
// said, and who is in the game at each moment. A step that a fault may have cut is kept as the
// balances it may have left (one branch with the step, one without) until the player's record is
// read again; a transfer is one step of two accounts, so reading either side settles both.
namespace e2e::multinode {

// The two balances of one player as the files may hold them.
struct balances {
  double bank = 0.0;
  double ship = 0.0;
};

// A change to a player's balances, one of the ways a step may have gone.
using balance_change = std::function<void(balances&)>;

// The ship's credits grow (or, below zero, shrink) by amount.
balance_change ship_gains(double amount);

// What the run did with credits, for the summary.
struct credit_figures {
  int transfers = 0;             // seen through on both sides
  int transfers_online = 0;      // of those, to a Captain who was in the game at that moment
  int dock_trades = 0;           // purchases and sales in the Ship Yards that went through
  int foreign_trades = 0;        // of those, at the docks of another Captain's colony
  int bank_moves = 0;            // deposits and withdrawals seen through
  int taxes = 0;                 // colonies' taxes collected in orbit
  int loan_payments = 0;         // parts of colonies' loans paid in orbit
  int ships_paid = 0;            // new ships paid from the bank
  int short_paid = 0;            // new ships the bank could not pay in full
  double shortfall = 0.0;        // what it lacked, laid on the buyer's colonies as a loan
  double lost_with_ships = 0.0;  // ship credits gone when a lost ship was replaced
};

class credit_ledger {
 public:
  // A player the run knows: a veteran is in the files with bank credits, a recruit is not yet.
  void open_account(const pilot& p, double bank);

  // Around each call of a player. The record read just before the call settles what earlier
  // cut calls left open, unless a transfer to the player is still under way.
  void call_begins(const std::string& user, const std::optional<roster_record>& saved);
  void entered(const std::string& user);
  void call_ends(const std::string& user);

  // Captains other than user's own: those in the game at this moment, or every registered one.
  std::vector<std::string> other_captains(const std::string& user, bool in_game) const;

  // A step of the player's own call that may be stored from now on, in one of the ways given;
  // stored() says that everything the call did so far is in the file for sure.
  void may_change(const std::string& user, const std::vector<balance_change>& ways);
  void stored(const std::string& user);
  // The bank's price of a new ship, which also empties the ship's credits.
  void may_buy_ship(const std::string& user);

  // A transfer of amount from user's bank to captain's, asked for but not yet seen through;
  // refused() when the bank turned it down (it then changed nothing).
  int transfer_begins(const std::string& user, const std::string& captain, double amount);
  void transfer_refused(int id);
  // The sender's key prompt came after the transfer: the bank's message to the receiver is out.
  void transfer_told(int id);

  // Whether the whole credits a screen shows on user's ship are what the ledger allows.
  bool ship_may_hold(const std::string& user, double whole) const;

  void count_trade(bool foreign);
  void count_bank_move();
  void count_tax();
  void count_loan_payment();

  // Settles every account from the files once no node plays, and checks each balance against
  // the ledger and the bank's messages against the transfers. Each finding is one line.
  void check(const game_dir& dir, const message_ledger& messages,
             std::vector<std::string>& findings);

  credit_figures figures() const;

 private:
  struct branch {
    balances value;
    std::set<int> steps;              // open steps this branch includes
    std::optional<balances> unbuilt;  // the balances before an open ship purchase
  };
  struct account {
    pilot who;
    std::vector<branch> branches;
    std::vector<int> call_steps;  // steps of the current call not known to be stored
    int ship_step = 0;            // the open ship purchase of the current call
    bool calling = false;
    bool in_game = false;
    bool registered = false;
  };
  struct transfer {
    std::string from;
    std::string to;
    double amount = 0.0;
    bool online = false;
    bool happened = false;
    bool told = false;
  };

  account* find_user(const std::string& user);
  account* find_captain(const std::string& captain);
  void add_step(account& a, int id, const std::vector<balance_change>& ways, bool chained);
  // Keeps the branches in which step id went the way it did and closes the step.
  void decide(int id, bool happened);
  void keep_where(account& a, int id, bool happened);
  void book_ship(const balances& unbuilt);
  void settle(account& a, const balances& read);
  bool transfer_open_to(const account& a) const;
  void note(const std::string& finding);
  void check_notices(const game_dir& dir, const message_ledger& messages);

  mutable std::mutex mutex_;
  std::map<std::string, account> accounts_;
  std::map<int, transfer> open_transfers_;
  std::map<int, transfer> transfers_;  // every one asked for, with how it went
  std::set<int> ship_steps_;
  int next_step_ = 1;
  credit_figures figures_;
  std::vector<std::string> findings_;
};

}  // namespace e2e::multinode
