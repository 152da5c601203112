/*
 * Works out which bank and ship balances each player's record may hold when a call can be cut
 * before its changes are stored. Each account keeps a set of branches, each a possible pair of
 * balances with the ids of the undecided steps it includes. Steps announced during a call grow new
 * branches, a store or a refusal prunes them through decide, and a record read from disk prunes
 * them through settle. A transfer is one step shared by two accounts, so deciding it prunes both.
 * Public methods take the mutex, and the private helpers rely on it being held.
 */
#include "tests/e2e/multinode_ledger.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ranges>
#include <set>
#include <tuple>

#include "core/vocabulary.h"

namespace e2e::multinode {

// The amount is captured by value, so the change can be applied later and to several branches. A
// negative amount takes credits off the ship.
balance_change ship_gains(double amount) {
  return [amount](balances& b) { b.ship += amount; };
}
namespace {

constexpr double ship_price = 10000.0;
// Caps the text of a finding, because an account can have thousands of branches.
constexpr std::size_t shown_branches = 6;

// What the game's bank takes for a new ship: the price, or all it holds when that is less.
void pay_for_ship(balances& b) {
  // A bank of 12000 leaves 2000, and a bank of 7500 leaves 0, never a negative balance.
  b.bank = b.bank >= ship_price ? b.bank - ship_price : 0.0;
  b.ship = 0.0;
}

// Two decimals are for reading only. settle compares the full doubles, so two balances that differ
// by 0.001 can look alike in a finding. snprintf cuts text longer than the buffer.
std::string money(double amount) {
  char text[48];
  std::snprintf(text, sizeof text, "%.2f", amount);
  return text;
}

std::string pair_text(const balances& b) {
  return "bank " + money(b.bank) + " ship " + money(b.ship);
}

}  // namespace

// The account starts with one certain branch: the given bank, an empty ship and no open steps.
// Opening an account again for the same user replaces its branches.
void credit_ledger::open_account(const pilot& p, double bank) {
  const std::lock_guard lock(mutex_);
  account& a = accounts_[p.user];
  a.who = p;
  a.branches = {branch{{bank, 0.0}, {}, std::nullopt}};
  a.registered = p.veteran;
}

// The pointer leads into accounts_, so it may only be used while the caller holds the mutex.
credit_ledger::account* credit_ledger::find_user(const std::string& user) {
  const auto found = accounts_.find(user);
  return found == accounts_.end() ? nullptr : &found->second;
}

credit_ledger::account* credit_ledger::find_captain(const std::string& captain) {
  for (auto& [user, a] : accounts_) {
    if (a.who.captain == captain) return &a;
  }
  return nullptr;
}

void credit_ledger::note(const std::string& finding) { findings_.push_back(finding); }

// True while a sender still in his call has an undecided transfer to this account. That transfer
// may reach the record after it was read, so its absence there proves nothing yet.
bool credit_ledger::transfer_open_to(const account& a) const {
  return std::any_of(open_transfers_.begin(), open_transfers_.end(), [&](const auto& entry) {
    const transfer& t = entry.second;
    const auto sender = accounts_.find(t.from);
    return t.to == a.who.user && sender != accounts_.end() && sender->second.calling;
  });
}

void credit_ledger::call_begins(const std::string& user,
                                const std::optional<roster_record>& saved) {
  const std::lock_guard lock(mutex_);
  account* a = find_user(user);
  if (a == nullptr) return;
  a->calling = true;
  // Steps of a cut call stay open in the branches, but new steps must not chain to them. Once
  // settle has decided such a step no branch carries its id, and a step chained to it would find
  // nothing to grow from.
  a->call_steps.clear();
  a->ship_step = 0;
  if (saved && !transfer_open_to(*a)) settle(*a, {saved->bank_credits, saved->ship.credits});
}

void credit_ledger::entered(const std::string& user) {
  const std::lock_guard lock(mutex_);
  if (account* a = find_user(user)) {
    a->in_game = true;
    a->registered = true;
  }
}

// Forgets the call's steps without deciding them. The branches keep both outcomes until a later
// record read shows which one happened. The registered flag also outlasts the call.
void credit_ledger::call_ends(const std::string& user) {
  const std::lock_guard lock(mutex_);
  if (account* a = find_user(user)) {
    a->calling = false;
    a->in_game = false;
    a->call_steps.clear();
    a->ship_step = 0;
  }
}

std::vector<std::string> credit_ledger::other_captains(const std::string& user,
                                                       bool in_game) const {
  const std::lock_guard lock(mutex_);
  std::vector<std::string> captains;
  for (const auto& [name, a] : accounts_) {
    if (name != user && (in_game ? a.in_game : a.registered)) captains.push_back(a.who.captain);
  }
  return captains;
}

// Each branch the step may follow (the ones holding the call's last open step when chained)
// gets a twin per way the step may have gone; the branches themselves stay, for the step not
// stored.
void credit_ledger::add_step(account& a, int id, const std::vector<balance_change>& ways,
                             bool chained) {
  const int after = chained && !a.call_steps.empty() ? a.call_steps.back() : 0;
  // New branches are gathered apart, as inserting into a.branches inside the loop would invalidate
  // its iterators.
  std::vector<branch> grown;
  for (const branch& b : a.branches) {
    if (after != 0 && b.steps.count(after) == 0) continue;
    for (const balance_change& way : ways) {
      branch twin = b;
      way(twin.value);
      twin.steps.insert(id);
      grown.push_back(twin);
    }
  }
  a.branches.insert(a.branches.end(), grown.begin(), grown.end());
}

void credit_ledger::may_change(const std::string& user, const std::vector<balance_change>& ways) {
  const std::lock_guard lock(mutex_);
  account* a = find_user(user);
  if (a == nullptr || ways.empty()) return;
  const int id = next_step_++;
  add_step(*a, id, ways, true);
  a->call_steps.push_back(id);
}

// A transfer into the account stored between the game's reading of the record and its payment
// for the ship reaches the record after the payment; one stored before it is paid from.
void credit_ledger::may_buy_ship(const std::string& user) {
  const std::lock_guard lock(mutex_);
  account* a = find_user(user);
  if (a == nullptr) return;
  const int id = next_step_++;
  const int after = a->call_steps.empty() ? 0 : a->call_steps.back();
  std::vector<branch> grown;
  for (const branch& b : a->branches) {
    if (after != 0 && b.steps.count(after) == 0) continue;
    branch bought = b;
    // The balances before payment are kept so that book_ship can work out the shortfall, and
    // transfer_begins can redo the payment with a transfer that came first.
    bought.unbuilt = b.value;
    pay_for_ship(bought.value);
    bought.steps.insert(id);
    grown.push_back(bought);
    for (const auto& [transfer_id, t] : open_transfers_) {
      if (t.to != user || b.steps.count(transfer_id) == 0) continue;
      // With 4000 in the bank and an open transfer of 8000, b holds 12000. Paying from it leaves
      // 2000, while paying before the transfer arrives empties the 4000 and leaves 8000. When both
      // orders give the same balances, the twins are merged in keep_where.
      branch later = bought;
      later.value = b.value;
      later.value.bank -= t.amount;
      pay_for_ship(later.value);
      later.value.bank += t.amount;
      grown.push_back(later);
    }
  }
  a->branches.insert(a->branches.end(), grown.begin(), grown.end());
  a->call_steps.push_back(id);
  a->ship_step = id;
  ship_steps_.insert(id);
}

void credit_ledger::stored(const std::string& user) {
  const std::lock_guard lock(mutex_);
  account* a = find_user(user);
  if (a == nullptr || a->call_steps.empty()) return;
  const std::vector<int> steps = a->call_steps;
  a->call_steps.clear();
  a->ship_step = 0;
  // Chained steps mean that a branch with the last step also has the earlier ones, so deciding the
  // last step first already drops the branches that stopped short of it.
  for (const int step : std::ranges::reverse_view(steps)) decide(step, true);
}

// Returns the id to pass to transfer_refused or transfer_told, or 0 when either side has no
// account.
int credit_ledger::transfer_begins(const std::string& user, const std::string& captain,
                                   double amount) {
  const std::lock_guard lock(mutex_);
  account* from = find_user(user);
  account* to = find_captain(captain);
  if (from == nullptr || to == nullptr) return 0;
  const int id = next_step_++;
  // Whether the receiver is in the game is noted now, since he may have left by the time the
  // transfer is decided.
  open_transfers_[id] = {user, to->who.user, amount, to->in_game};
  // open_transfers_ loses the entry once it is decided. transfers_ keeps it for check_notices.
  transfers_[id] = open_transfers_[id];
  add_step(*from, id, {[amount](balances& b) { b.bank -= amount; }}, true);
  from->call_steps.push_back(id);
  // On the receiver's side the step is not chained and does not join his call_steps: it depends on
  // the sender's store, so the receiver's own store must not decide it.
  add_step(*to, id, {[amount](balances& b) { b.bank += amount; }}, false);
  if (to->ship_step != 0) {
    std::vector<branch> grown;
    for (const branch& b : to->branches) {
      if (b.steps.count(id) == 0 || b.steps.count(to->ship_step) == 0 || !b.unbuilt) continue;
      // The mirror of the case in may_buy_ship: the receiver has bought a ship and the transfer
      // may have been stored just before the payment. From 4000 before the purchase, a transfer of
      // 8000 then leaves 2000, where add_step's twin has 8000.
      branch earlier = b;
      earlier.value = *b.unbuilt;
      earlier.value.bank += amount;
      pay_for_ship(earlier.value);
      grown.push_back(earlier);
    }
    to->branches.insert(to->branches.end(), grown.begin(), grown.end());
  }
  return id;
}

void credit_ledger::transfer_refused(int id) {
  const std::lock_guard lock(mutex_);
  const auto found = open_transfers_.find(id);
  if (found == open_transfers_.end()) return;
  const transfer t = found->second;
  account* from = find_user(t.from);
  if (from == nullptr) return;
  // Branches with the id already have the amount taken off, so only the others tell what the bank
  // could have seen. With 900 and 500 possible, refusing 600 is no finding, because the account
  // may have held 500.
  const bool covered = std::all_of(
      from->branches.begin(), from->branches.end(),
      [&](const branch& b) { return b.steps.count(id) != 0 || b.value.bank >= t.amount; });
  if (covered) {
    note(t.from + ": the bank refused a transfer of " + money(t.amount) +
         " that the account covered");
  }
  // The next step must chain to the one before the refused transfer, because decide leaves no
  // branch with this id.
  std::erase(from->call_steps, id);
  decide(id, false);
}

// Compares whole credits, so a branch with 1234.75 matches 1234. An unknown user gets true, as the
// ledger has nothing to hold against the figure.
bool credit_ledger::ship_may_hold(const std::string& user, double whole) const {
  const std::lock_guard lock(mutex_);
  const auto found = accounts_.find(user);
  if (found == accounts_.end()) return true;
  const std::vector<branch>& branches = found->second.branches;
  return std::any_of(branches.begin(), branches.end(),
                     [whole](const branch& b) { return std::floor(b.value.ship) == whole; });
}

// Counted as soon as it is reported, whether or not a store follows. Transfers and ships are
// counted only once their step is decided as having happened.
void credit_ledger::count_trade(bool foreign) {
  const std::lock_guard lock(mutex_);
  ++figures_.dock_trades;
  figures_.foreign_trades += foreign ? 1 : 0;
}

void credit_ledger::transfer_told(int id) {
  const std::lock_guard lock(mutex_);
  // Looked up in transfers_ because the transfer may be decided, and gone from open_transfers_,
  // before its message is reported.
  if (const auto found = transfers_.find(id); found != transfers_.end()) found->second.told = true;
}

void credit_ledger::count_bank_move() {
  const std::lock_guard lock(mutex_);
  ++figures_.bank_moves;
}

void credit_ledger::count_tax() {
  const std::lock_guard lock(mutex_);
  ++figures_.taxes;
}

void credit_ledger::count_loan_payment() {
  const std::lock_guard lock(mutex_);
  ++figures_.loan_payments;
}

// Keeps the branches that agree with the outcome, then removes the id from them, since it no
// longer tells them apart.
void credit_ledger::keep_where(account& a, int id, bool happened) {
  const auto before = a.branches.size();
  std::erase_if(a.branches, [&](const branch& b) { return (b.steps.count(id) != 0) != happened; });
  // An account left without branches grows no new ones. The next settle reports the record it
  // reads and starts again from it.
  if (a.branches.empty() && before > 0) {
    note(a.who.user + ": no way of the ledger is left after step " + std::to_string(id));
    return;
  }
  // Erasing the id both tells whether this is a ship step and makes sure that the ship is booked
  // at most once.
  const bool ship_step = ship_steps_.erase(id) > 0;
  if (ship_step && happened && a.branches.front().unbuilt) book_ship(*a.branches.front().unbuilt);
  for (branch& b : a.branches) {
    b.steps.erase(id);
    if (ship_step) b.unbuilt.reset();
  }
  // Branches that only differed in the step are one now. Many cut calls of one player leave
  // thousands of branches, so the ones seen are looked up in a set.
  std::set<std::tuple<double, double, std::set<int>>> seen;
  std::erase_if(a.branches, [&](const branch& b) {
    return !seen.emplace(b.value.bank, b.value.ship, b.steps).second;
  });
}

// Takes the balances before payment: a bank of 7500 adds 2500 to the shortfall, and whatever the
// old ship carried counts as lost.
void credit_ledger::book_ship(const balances& unbuilt) {
  ++figures_.ships_paid;
  if (unbuilt.bank < ship_price) {
    ++figures_.short_paid;
    figures_.shortfall += ship_price - unbuilt.bank;
  }
  figures_.lost_with_ships += unbuilt.ship;
}

void credit_ledger::decide(int id, bool happened) {
  const auto found = open_transfers_.find(id);
  if (found == open_transfers_.end()) {
    // Any other step belongs to one account, found by its id. A step decided earlier is in no
    // branch any more, so deciding it again changes nothing.
    for (auto& [user, a] : accounts_) {
      const bool holds = std::any_of(a.branches.begin(), a.branches.end(),
                                     [id](const branch& b) { return b.steps.count(id) != 0; });
      if (holds) keep_where(a, id, happened);
    }
    return;
  }
  // A copy, because the erase on the next line destroys the entry that both users are still read
  // from.
  const transfer t = found->second;
  open_transfers_.erase(found);
  for (const std::string& user : {t.from, t.to}) {
    if (account* a = find_user(user)) keep_where(*a, id, happened);
  }
  transfers_[id].happened = happened;
  if (happened) {
    ++figures_.transfers;
    figures_.transfers_online += t.online ? 1 : 0;
  }
}

// The record shows how each open step went where all the branches it leaves agree.
void credit_ledger::settle(account& a, const balances& read) {
  // Collected before pruning, because decide removes ids from the branches while the loop below
  // runs.
  std::set<int> open;
  for (const branch& b : a.branches) open.insert(b.steps.begin(), b.steps.end());
  std::vector<branch> matching;
  for (const branch& b : a.branches) {
    // The doubles must be equal to the last bit, so the changes given to the ledger have to do the
    // same sums as the game.
    if (b.value.bank == read.bank && b.value.ship == read.ship) matching.push_back(b);
  }
  if (matching.empty()) {
    std::string allowed;
    for (std::size_t i = 0; i < a.branches.size() && i < shown_branches; ++i) {
      allowed += (i == 0 ? "" : "; ") + pair_text(a.branches[i].value);
    }
    note(a.who.user + " holds " + pair_text(read) + ", the ledger allows " + allowed);
    // Taking over the record as the only branch keeps one difference from being reported again at
    // each later read.
    a.branches = {branch{read, {}, std::nullopt}};
    return;
  }
  a.branches = matching;
  for (const int id : open) {
    const auto holding = std::count_if(a.branches.begin(), a.branches.end(),
                                       [id](const branch& b) { return b.steps.count(id) != 0; });
    // With branches 500 and 400 {4}, reading 400 proves step 4 happened and reading 500 proves it
    // did not. If the step leaves the balance at 500, both branches match and it stays open.
    if (holding == 0 || holding == static_cast<long>(a.branches.size())) decide(id, holding != 0);
  }
}

// A message for each transfer that went through, none for the others; one cut between the
// transfer and its message may lack it.
void credit_ledger::check_notices(const game_dir& dir, const message_ledger& messages) {
  std::map<std::string, std::pair<int, int>> expected;  // fewest and most, by slot and lines
  const auto key = [](int slot, const std::string& first, const std::string& second) {
    return std::to_string(slot) + "|" + first + "|" + second;
  };
  for (const auto& [id, t] : transfers_) {
    const bool open = open_transfers_.count(id) != 0;
    if (!t.happened && !open) continue;
    const std::string first =
        std::to_string(static_cast<long>(t.amount)) + " credits have been transferred into";
    const std::string second = "your account by Captain " + accounts_[t.from].who.captain + ".";
    // Transfers with the same receiver, sender and whole amount share a key, so their counts add
    // up. One that happened and was told plus one still open allow 1 to 2 messages.
    auto& [fewest, most] = expected[key(slot_of(dir, t.to), first, second)];
    fewest += t.happened && t.told ? 1 : 0;
    ++most;
  }
  std::map<std::string, int> found;
  for (const auto& [number, message] : messages.messages()) {
    if (message.header.from_kind != kind_bank) continue;
    const auto line = [&](std::size_t i) {
      return i < message.lines.size() ? message.lines[i] : std::string();
    };
    ++found[key(message.header.to, line(0), line(1))];
  }
  // Adds a zero for each expected message that was not found, so that missing ones are compared
  // too. A bank message nobody expects gets the range 0 to 0 below.
  for (const auto& [what, range] : expected) found.try_emplace(what, 0);
  for (const auto& [what, count] : found) {
    const auto range = expected.count(what) != 0 ? expected[what] : std::pair{0, 0};
    if (count < range.first || count > range.second) {
      note("the bank sent " + std::to_string(count) + " messages \"" + what + "\" for " +
           std::to_string(range.first) + " to " + std::to_string(range.second) + " transfers");
    }
  }
}

void credit_ledger::check(const game_dir& dir, const message_ledger& messages,
                          std::vector<std::string>& findings) {
  const std::lock_guard lock(mutex_);
  for (auto& [user, a] : accounts_) {
    const int slot = slot_of(dir, user);
    if (slot < 0) continue;
    const auto r = read_roster(dir, slot);
    if (!r) {
      note(user + ": the record cannot be read for the credit check");
      continue;
    }
    for (const double amount : {r->bank_credits, r->ship.credits}) {
      if (!std::isfinite(amount) || amount < 0.0) {
        note(user + " holds a balance of " + money(amount));
      }
    }
    // This may prune another account through a shared transfer, but it never adds or removes
    // accounts, so the loop over the map stays valid.
    settle(a, {r->bank_credits, r->ship.credits});
  }
  // Runs after all the records are settled, because settling decides open transfers and so narrows
  // the number of messages expected.
  check_notices(dir, messages);
  findings.insert(findings.end(), findings_.begin(), findings_.end());
  // Emptied once handed over, so that a second check reports only new findings.
  findings_.clear();
}

credit_figures credit_ledger::figures() const {
  const std::lock_guard lock(mutex_);
  return figures_;
}

}  // namespace e2e::multinode
