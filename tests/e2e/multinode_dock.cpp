#include "tests/e2e/multinode_dock.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <vector>

#include "core/vocabulary.h"
#include "tests/e2e/pilot.h"

namespace e2e::multinode {
namespace {

constexpr std::string_view dock_title = "D R Y   D O C K";
// The last item of the Dry Dock menu, in the full and the expert form.
constexpr std::string_view dock_ready = "Return to orbit";
constexpr std::string_view dock_ready_expert = "] Your choice (";
constexpr std::string_view bank_ready = "Return to Dry Dock";
constexpr std::string_view yards_ready = "Press [ESC] to return to Dry Dock";
constexpr std::string_view closed_text = "has changed hands: its Dry Dock is closed to you.";
constexpr std::string_view range_end = ")? ";
constexpr std::string_view count_end = "]: ";
constexpr std::string_view bell = "\a";
constexpr int first_yard_row = 4;
constexpr int count_row = 22;
constexpr int most_withdrawn = 20000;
constexpr int most_transferred = 5000;
constexpr int most_traded = 12;
constexpr double buy_back_share = 0.25;

// The Ship Yards rows of what a colony keeps in stock, by screen row.
constexpr int stock_rows[] = {9, 11, 13, 15, 16};

// The text without its terminal control sequences.
std::string plain(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\x1b') {
      out += text[i];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '[') {
      i += 2;
      while (i < text.size() && (text[i] < '@' || text[i] > '~')) ++i;
    }
  }
  return out;
}

// The number that follows the last prefix in text.
std::optional<double> number_after(const std::string& text, std::string_view prefix) {
  const std::size_t at = text.rfind(prefix);
  if (at == std::string::npos) return std::nullopt;
  const char* start = text.c_str() + at + prefix.size();
  char* end = nullptr;
  const double value = std::strtod(start, &end);
  if (end == start) return std::nullopt;
  return value;
}

// What a Ship Yards row shows: carried, offered, and the price of one.
struct yard_row {
  double carried = 0.0;
  double offered = 0.0;
  double price = 0.0;
};

std::optional<yard_row> read_yard_row(const std::string& text) {
  std::istringstream words(text);
  std::vector<std::string> tokens;
  for (std::string word; words >> word;) tokens.push_back(word);
  if (tokens.size() < 3) return std::nullopt;
  yard_row row;
  double* fields[] = {&row.carried, &row.offered, &row.price};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string& token = tokens[tokens.size() - 3 + i];
    char* end = nullptr;
    *fields[i] = std::strtod(token.c_str(), &end);
    if (end != token.c_str() + token.size()) return std::nullopt;
  }
  return row;
}

std::string whole(double amount) { return std::to_string(static_cast<long>(amount)); }

class dock_call {
 public:
  dock_call(call_steps& steps, credit_ledger& ledger, const pilot& me)
      : s_(steps), ledger_(ledger), me_(me) {}

  bool run() {
    s_.press("F");
    if (s_.expect({"Welcome to the USS "}, "the flight display") != 0) return false;
    s_.press("dry\r");
    const int r = s_.expect({dock_title, "There are no docks here", "You have enemies within",
                             "You do not have permission", "You aren't orbiting a planet"},
                            "the Dry Dock");
    if (r < 0) return false;
    if (r > 0) {
      s_.press("end\r");
      return true;
    }
    const std::string top = plain(s_.since_last_key());
    foreign_ = top.find("(Owner: Captain ") != std::string::npos &&
               top.find("(Owner: Captain " + me_.captain + ")") == std::string::npos;
    const bool visited = visit();
    return closed_ ? leave_closed_dock() : visited;
  }

 private:
  // Every wait of the visit may meet the notice that the colony changed hands on another node
  // instead; the visit is over then (false, and closed_ set).
  int expect(std::initializer_list<std::string_view> markers, const char* what) {
    std::vector<std::string_view> watched{closed_text};
    watched.insert(watched.end(), markers.begin(), markers.end());
    const int r = s_.expect_one_of(watched, what);
    if (r == 0) closed_ = true;
    return r > 0 ? r - 1 : closed_ ? call_steps::gone : r;
  }

  bool visit() {
    if (!at_dock()) return false;
    if (s_.draw(0, 2) != 0 && !in_bank([this] { return move(false); })) return false;
    if (s_.draw(0, 2) != 0 && !in_yards()) return false;
    if (s_.draw(0, 1) == 0 && !in_bank([this] { return transfer(); })) return false;
    if (!in_bank([this] { return move(true); })) return false;
    return leave();
  }

  // After the notice the ship is in orbit again.
  bool leave_closed_dock() {
    s_.press(" ");
    if (s_.expect({"In orbit above Planet "}, "the orbit after the closed Dry Dock") != 0) {
      return false;
    }
    s_.press("end\r");
    return true;
  }

  bool at_dock() { return expect({dock_ready, dock_ready_expert}, "the Dry Dock menu") >= 0; }

  // Exit back to Central Command, or now and then back to orbit and out of flight from there.
  bool leave() {
    if (s_.draw(0, 3) != 0) {
      s_.press("E");
      return true;
    }
    s_.press("R");
    if (expect({"Sublight"}, "the flight display after the Dry Dock") != 0) return false;
    s_.press("end\r");
    return true;
  }

  // Into the bank, one operation, and back at the Dry Dock menu.
  template <class Operation>
  bool in_bank(Operation operation) {
    s_.press("F");
    if (expect({bank_ready}, "the bank") != 0) return false;
    bank_menu_ = plain(s_.since_last_key());
    const double carried = shown("Deposit credits (");
    if (!ledger_.ship_may_hold(me_.user, carried)) {
      s_.note("the bank shows " + whole(carried) + " credits on the ship, not booked");
    }
    if (!operation()) return false;
    s_.press("R");
    return at_dock();
  }

  // The whole credits the bank menu shows on the ship or in the account.
  double shown(std::string_view prefix) const {
    return number_after(bank_menu_, prefix).value_or(0.0);
  }

  // The highest amount an amount question offers, once it is asked; -1 when the call ended.
  double asked_range(const char* what) {
    if (expect({range_end}, what) != 0) return -1.0;
    return number_after(plain(s_.since_last_key()), "(0-").value_or(0.0);
  }

  // Waits for the key prompt after a step that the game stored before it; false when the call
  // ended first (the step then may or may not be stored).
  bool stored_step(std::string_view done, const char* what, const balance_change& change) {
    const int r = expect({done, "That is an invalid value."}, what);
    if (r == 1) {
      s_.note(std::string(what) + " refused an amount it offered");
      return false;
    }
    ledger_.may_change(me_.user, {change});
    if (r < 0 || expect({any_key}, "the key prompt of the bank") != 0) return false;
    ledger_.stored(me_.user);
    ledger_.count_bank_move();
    s_.press(" ");
    return expect({bank_ready}, "the bank after the key prompt") == 0;
  }

  // A deposit of all the whole credits on the ship, or a withdrawal of some of the bank's.
  bool move(bool into_bank) {
    const double shown_whole = shown(into_bank ? "Deposit credits (" : "Withdraw credits (");
    if (shown_whole < 1.0) return true;
    s_.press(into_bank ? "D" : "W");
    const double most = asked_range(into_bank ? "the deposit question" : "the withdrawal question");
    if (most < 0.0) return false;
    if (most != shown_whole) {
      s_.note("the bank offers " + whole(most) + " of " + whole(shown_whole) + " credits");
    }
    const double v =
        into_bank ? most : s_.draw(1, static_cast<int>(std::min(most, 1.0 * most_withdrawn)));
    s_.press(std::to_string(static_cast<long>(v)) + "\r");
    const double change = into_bank ? v : -v;
    return stored_step(into_bank ? "have been deposited into your account."
                                 : "have been withdrawn from your account.",
                       into_bank ? "the deposit" : "the withdrawal", [change](balances& b) {
                         b.ship += -change;
                         b.bank += change;
                       });
  }

  // Prefers a Captain who is in the game on another node at this moment.
  std::string receiver() {
    std::vector<std::string> captains = ledger_.other_captains(me_.user, true);
    if (captains.empty()) captains = ledger_.other_captains(me_.user, false);
    if (captains.empty()) return {};
    return captains[static_cast<std::size_t>(s_.draw(0, static_cast<int>(captains.size()) - 1))];
  }

  bool transfer() {
    s_.press("T");
    if (expect({"Which Captain ("}, "the Captain question of the bank") != 0) return false;
    const std::string to = receiver();
    s_.press(to + "\r");
    if (to.empty()) return true;
    const int r = expect({"How many credits do you want to transfer", "There is no such Captain!"},
                         "the transfer question");
    if (r == 1) {
      s_.note("the bank does not know Captain " + to);
      s_.press("\r");
      return expect({bank_ready}, "the bank") == 0;
    }
    if (r != 0) return false;
    const double most = asked_range("the amount of the transfer");
    if (most < 0.0) return false;
    // An empty account sends nothing: an answer out of range is refused.
    const double v =
        most < 1.0 ? -1.0 : s_.draw(1, static_cast<int>(std::min(most, 1.0 * most_transferred)));
    const int id = v > 0.0 ? ledger_.transfer_begins(me_.user, to, v) : 0;
    s_.press(std::to_string(static_cast<long>(v)) + "\r");
    const int done = expect(
        {"have been transferred from your account.", "That is an invalid value."}, "the transfer");
    if (done < 0) return false;
    if (done == 0) {
      ledger_.stored(me_.user);
    } else {
      ledger_.transfer_refused(id);
    }
    if (expect({any_key}, "the key prompt of the transfer") != 0) return false;
    if (done == 0) ledger_.transfer_told(id);
    s_.press(" ");
    return expect({bank_ready}, "the bank after the transfer") == 0;
  }

  // A few purchases and sales of what the colony keeps in stock, and back at the Dry Dock menu.
  bool in_yards() {
    s_.press("S");
    if (expect({yards_ready}, "the Ship Yards") != 0) return false;
    buying_column_ = true;
    row_ = first_yard_row;
    const int trades = s_.draw(1, 3);
    for (int t = 0; t < trades; ++t) {
      const int row = stock_rows[s_.draw(0, static_cast<int>(std::size(stock_rows)) - 1)];
      if (!trade_on(row)) return false;
    }
    s_.press("\x1b");
    return at_dock();
  }

  // Moves the cursor to row in the buying or selling column without a bell on the way.
  void go_to(int row, bool buying) {
    std::string keys;
    if (buying != buying_column_) keys += buying ? "4" : "6";
    if (row != row_) keys += "7" + std::string(static_cast<std::size_t>(row - first_yard_row), '2');
    s_.press(keys);
    buying_column_ = buying;
    row_ = row;
  }

  // A bell for a column key where the cursor already is: every key before it has been shown.
  std::optional<yard_row> shown_row() {
    s_.press(buying_column_ ? "4" : "6");
    if (expect({bell}, "the bell of the Ship Yards") != 0) return std::nullopt;
    const std::optional<yard_row> row = read_yard_row(s_.screen_row(row_));
    if (!row) s_.note("the Ship Yards row cannot be read: " + s_.screen_row(row_));
    return row;
  }

  bool trade_on(int row) {
    go_to(row, true);
    const std::optional<yard_row> before = shown_row();
    if (!before) return false;
    const bool buying = before->offered >= 1.0 && (before->carried < 1.0 || s_.draw(0, 1) == 0);
    if (!buying && before->carried < 1.0) return true;
    if (!buying) go_to(row, false);
    s_.press("\r");
    if (expect({count_end}, "the count question of the Ship Yards") != 0) return false;
    const double most = number_after(plain(s_.screen_row(count_row)), "(0-").value_or(0.0);
    const int count =
        most >= 1.0 ? s_.draw(1, static_cast<int>(std::min(most, 1.0 * most_traded))) : 0;
    s_.press(std::to_string(count) + "\r");
    if (count == 0) return shown_row().has_value();
    const double unit = buying ? -before->price : buy_back_share * before->price;
    const std::optional<yard_row> after = shown_row();
    if (!after) {
      // Another node may have bought from the same stock meanwhile.
      std::vector<balance_change> ways;
      for (int k = buying ? 1 : count; k <= count; ++k) ways.push_back(ship_gains(k * unit));
      ledger_.may_change(me_.user, ways);
      return false;
    }
    const double traded = std::fabs(after->carried - before->carried);
    if (traded > count || (!buying && traded != count)) {
      s_.note("the Ship Yards traded " + whole(traded) + " of " + std::to_string(count));
    }
    ledger_.may_change(me_.user, {ship_gains(traded * unit)});
    ledger_.stored(me_.user);
    if (traded > 0.0) ledger_.count_trade(foreign_);
    return true;
  }

  call_steps& s_;
  credit_ledger& ledger_;
  const pilot& me_;
  std::string bank_menu_;
  bool foreign_ = false;  // the docks of another Captain's colony
  bool closed_ = false;   // its colony changed hands during the visit
  bool buying_column_ = true;
  int row_ = first_yard_row;
};

constexpr int dock_system = 3;  // of the fourth Imperial world, planet 0
constexpr int dock_owner = 0;
constexpr double dock_yards = 100000.0;  // room for 25 hulls

// The colony file and the first veteran's record, to be changed together.
struct dock_files {
  std::string colonies;
  roster_record owner;
  int number = -1;
};

colony_record colony_at(const dock_files& f, int number) {
  return decode_at<colony_record>(f.colonies,
                                  static_cast<std::size_t>(number) * colony_record::size);
}

void put_colony(dock_files& f, const colony_record& c) {
  encode_at(f.colonies, static_cast<std::size_t>(c.number) * colony_record::size, c);
}

// The world's colony takes over the economy of the veteran's content first colony and stocks
// every item the Ship Yards sell; the unruly colony it replaces in his list is let go calm.
void make_dock(dock_files& f) {
  const colony_record content = colony_at(f, f.owner.colonies.front());
  colony_record dock = content;
  const colony_record world = colony_at(f, f.number);
  dock.number = world.number;
  dock.system = world.system;
  dock.planet = world.planet;
  std::memcpy(dock.name, world.name, sizeof dock.name);
  dock.owner = dock_owner;
  dock.port_access = port_open_to_all;
  dock.ship_yards = dock_yards;
  for (auto [stock, threshold] : {std::pair{&dock.mercenaries, &dock.max_troops},
                                  {&dock.fighters, &dock.fighters_threshold},
                                  {&dock.missiles, &dock.missiles_threshold},
                                  {&dock.torpedoes, &dock.torpedoes_threshold},
                                  {&dock.probes, &dock.probes_threshold}}) {
    *stock = 5000.0;
    *threshold = 100.0;
  }
  put_colony(f, dock);
  colony_record freed = colony_at(f, f.owner.colonies.back());
  freed.owner = owner_nobody;
  freed.tax_rate = content.tax_rate;
  freed.draft_rate = content.draft_rate;
  put_colony(f, freed);
  f.owner.colonies.back() = static_cast<std::int16_t>(f.number);
}

}  // namespace

bool seed_docks(const game_dir& dir, std::string& why) {
  const std::string roster = read_bytes(dir, "VLRoster.DAT");
  const std::string systems = read_bytes(dir, "VLPlanet.DAT");
  dock_files f;
  f.colonies = read_bytes(dir, "VLColony.DAT");
  if (roster.size() < roster_record::size ||
      systems.size() < star_system::size * (dock_system + 1)) {
    why = "the world has no room for the docks";
    return false;
  }
  f.owner = decode_at<roster_record>(roster, 0);
  if (f.owner.user_name[0] == '\0') return true;  // no veteran to own them
  f.number = decode_at<star_system>(systems, star_system::size * dock_system).planets[0].colony;
  const std::size_t count = f.colonies.size() / colony_record::size;
  const auto listed = [count](std::int16_t n) {
    return n >= 0 && static_cast<std::size_t>(n) < count;
  };
  if (!listed(static_cast<std::int16_t>(f.number)) || !listed(f.owner.colonies.front()) ||
      !listed(f.owner.colonies.back())) {
    why = "the fourth Imperial world or the first veteran's colonies are missing";
    return false;
  }
  make_dock(f);
  std::string changed = roster;
  encode_at(changed, 0, f.owner);
  dir.write_file("VLColony.DAT", f.colonies);
  dir.write_file("VLRoster.DAT", changed);
  return true;
}

bool visit_dock(call_steps& steps, credit_ledger& ledger, const pilot& me) {
  return dock_call(steps, ledger, me).run();
}

}  // namespace e2e::multinode
