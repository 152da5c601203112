#include "tests/e2e/multinode_caller.h"

#include <signal.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string_view>
#include <system_error>
#include <vector>

#include "tests/e2e/multinode_dock.h"
#include "tests/e2e/multinode_steps.h"

namespace e2e::multinode {
namespace {

using clock = std::chrono::steady_clock;

constexpr std::string_view captain_prompt = "You print: Captain ";
constexpr std::string_view title_marker = " Version 1.10  -  ";
constexpr std::string_view refused_text = "You are already logged in on another node.";
constexpr std::string_view full_text = "Sorry, but the roster file is filled.";
constexpr std::string_view imperial_full = "[R] Return to Central Command";
constexpr std::string_view imperial_expert = "C,T,P,V,S";
// Team Management for a player on no team, without and with expert menus (whose prompt comes
// after the title that would name a team leader).
constexpr std::string_view no_team_menu = "Start your own team";
constexpr std::string_view menu_prompt = "Your choice";
// Few names and flags, so that nodes founding teams at the same moments pick the same ones.
constexpr const char* team_names[] = {"Red Wing", "Blue Wing", "Gold Wing"};
constexpr const char* team_flags[] = {"RED", "BLU", "GLD"};
constexpr std::string_view colony_title = "C O L O N Y   C O M M A N D";
// Death by a signal is compared in the shell's form, 128 plus the signal number: 137 for SIGKILL,
// and 129 for SIGHUP below.
constexpr int killed_status = 128 + SIGKILL;
constexpr int hang_up_status = 128 + SIGHUP;
// Bounds one wait for one screen, not the call as a whole.
constexpr duration screen_timeout = 20s;
constexpr duration end_timeout = 20s;

// Where the kernel holds the program, to tell a node that waits on a lock from one that waits
// for a key: its state and the kernel function it sleeps in.
std::string waiting_in(const door_session& session) {
  if (!session.running()) return "the program has ended";
  const std::string proc = "/proc/" + std::to_string(session.pid()) + "/";
  std::ifstream stat(proc + "stat");
  std::string pid, name, state;
  stat >> pid >> name >> state;
  std::ifstream wchan_file(proc + "wchan");
  std::string wchan;
  std::getline(wchan_file, wchan);
  return "the program is " + (state.empty() ? "?" : state) + " in " +
         (wchan.empty() || wchan == "0" ? "no kernel wait" : wchan);
}

// One program and the end of it the caller types into and reads.
struct node_view {
  std::unique_ptr<door_session> session;
  terminal* line = nullptr;
  std::size_t mark = 0;  // output before this was there before the last key
  std::string keys;      // the last keys
};

// Bytes as C string text, cut to their last few hundred.
std::string escaped(std::string_view bytes) {
  constexpr std::size_t most = 600;
  if (bytes.size() > most) bytes.remove_prefix(bytes.size() - most);
  std::string out = "\"";
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 32 && u < 127 && c != '\\' && c != '"') {
      out += c;
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", u);
      out += code;
    }
  }
  return out + "\"";
}

node_view open_node(const game_dir& dir, int node, line_type line, const std::string& user,
                    bool own_pid_namespace) {
  node_view view;
  view.session = start_node(dir, node, line, user, own_pid_namespace);
  view.line = &caller_end(*view.session, line);
  return view;
}

class call final : public call_steps {
 public:
  // Choices and pauses are all drawn from this one generator, so a seed repeats a call's decisions
  // as long as the program's answers lead down the same path.
  call(const game_dir& dir, const call_plan& plan, player_expectation& p)
      : dir_(dir), plan_(plan), p_(p), random_(plan.seed) {}

  call_outcome run() {
    before_ = saved_state();
    if (plan_.credits != nullptr) plan_.credits->call_begins(p_.who.user, before_);
    try {
      node_ = open_node(dir_, plan_.node, plan_.line, p_.who.user, plan_.own_pid_namespace);
    } catch (const std::system_error& error) {
      note(std::string("the node could not be started: ") + error.what());
      if (plan_.credits != nullptr) plan_.credits->call_ends(p_.who.user);
      return out_;
    }
    started_ = clock::now();
    fault_at_ = plan_.fault_in_flight ? clock::time_point::max() : started_ + plan_.fault_after;
    if (enter()) play();
    finish();
    if (leaving_) plan_.gate->end_leaving();
    if (plan_.credits != nullptr) plan_.credits->call_ends(p_.who.user);
    return out_;
  }

 private:
  // Waits for the first of markers in what the node sent since the last key; gone when it did
  // not come (a finding), fault_due when the planned fault's moment came first.
  int expect(node_view& view, const std::vector<std::string_view>& markers, const char* what,
             bool faults = true) {
    int found = gone;
    const auto seen = [&] {
      const std::string& raw = view.line->raw();
      for (std::size_t i = 0; i < markers.size(); ++i) {
        if (raw.find(markers[i], view.mark) != std::string::npos) {
          found = static_cast<int>(i);
          return true;
        }
      }
      return false;
    };
    const bool faulting = faults && plan_.planned != fault::none;
    const auto deadline = clock::now() + screen_timeout;
    const auto until = faulting ? std::min(deadline, fault_time()) : deadline;
    view.line->wait_until(seen, std::chrono::ceil<duration>(until - clock::now()));
    if (found >= 0) return found;
    if (faulting && clock::now() >= fault_time()) return fault_due;
    note(std::string(what) + " did not come (" + waiting_in(*view.session) + ") after " +
         escaped(view.keys) + ", which brought " + escaped(view.line->raw().substr(view.mark)) +
         ":\n" + view.line->dump());
    return gone;
  }

  int expect(std::initializer_list<std::string_view> markers, const char* what) override {
    return expect(node_, markers, what);
  }
  int expect_one_of(const std::vector<std::string_view>& markers, const char* what) override {
    return expect(node_, markers, what);
  }

  std::string since_last_key() const override { return node_.line->raw().substr(node_.mark); }
  std::string screen_row(int row) const override { return node_.line->row_text(row); }

  int draw(int low, int high) override {
    return std::uniform_int_distribution<int>(low, high)(random_);
  }

  bool think(int most_ms) override {
    const duration pause(draw(0, most_ms));
    const bool faulting = plan_.planned != fault::none;
    const auto until =
        faulting ? std::min(clock::now() + pause, fault_time()) : clock::now() + pause;
    // The condition is never true, so the pause runs its full time or up to the fault. With 300 ms
    // drawn and the fault 120 ms away, it waits 120 ms and think returns false.
    node_.line->wait_until([] { return false; }, std::chrono::ceil<duration>(until - clock::now()));
    return !(faulting && clock::now() >= fault_time());
  }

  void press(node_view& view, std::string_view keys) {
    // The key before this one has been answered by now, or the screen waited for did not come.
    if (const auto answer = view.line->answer_time()) out_.echo_us.push_back(answer->count());
    view.mark = view.line->raw().size();
    view.keys = keys;
    view.line->type(keys);
  }
  void press(std::string_view keys) override { press(node_, keys); }

  clock::time_point fault_time() const { return fault_at_; }

  void note(const std::string& finding) override {
    out_.findings.push_back("node " + std::to_string(plan_.node) + ", " + p_.who.user + ": " +
                            finding);
  }

  // From the start of the program to the title screen; false when the call ended there.
  bool enter() {
    // The two counters bracket the stored number of calls. This one rises before the outcome is
    // known and fewest_calls only at the title screen, so a call cut off in between leaves both
    // values possible.
    ++p_.most_calls;
    int r = expect({captain_prompt, title_marker, refused_text, full_text}, "the login");
    if (r == 0) {
      if (!register_pilot()) return false;
      r = expect({title_marker}, "the title screen after the intro");
      // The list above has the title as its single entry, so a hit is 0 there; it is mapped to 1,
      // the title's index in the first list. Negative results pass through.
      r = r == 0 ? 1 : r;
    }
    if (r == 2 || r == 3) {
      out_.refused = r == 2;
      note(r == 2 ? "locked out: refused as logged in elsewhere" : "the roster was full");
      press(" ");
      // Recording the end lets finish check the exit status; as entered is still false, the saved
      // record is not checked.
      ended_ = wait_end();
      return false;
    }
    if (r != 1) return false;
    out_.entered = true;
    if (plan_.credits != nullptr) plan_.credits->entered(p_.who.user);
    p_.registered = registration::yes;
    ++p_.fewest_calls;
    press(" ");
    return true;
  }

  bool register_pilot() {
    press(p_.who.captain + "\r");
    if (expect({"You print: USS "}, "the ship name question") != 0) return false;
    press(p_.who.ship + "\r");
    if (expect({"Desired graphics: "}, "the graphics question") != 0) return false;
    const int graphics = draw(0, 2);
    // Set before the key that may store the record, since a fault between this key and the intro
    // leaves it open whether the player exists.
    if (p_.registered == registration::no) p_.registered = registration::maybe;
    p_.graphics.insert(graphics);
    // The menu counts from 1 while the expectation counts from 0: graphics 2 is chosen with key 3.
    press(std::string(1, static_cast<char>('1' + graphics)));
    if (expect({"Welcome to the Imperial Flight Academy"}, "the intro") != 0) return false;
    // The intro shows that the registration went through, so the sets of possible values shrink to
    // one each: the chosen graphics, no expert menus and no ship.
    p_.registered = registration::yes;
    p_.graphics = {graphics};
    p_.expert = {0};
    p_.has_ship = {false};
    out_.registered = true;
    press(" ");
    return true;
  }

  // Waits for Central Command and notes how it is shown; false when the call ended.
  bool at_central() {
    const int r = expect({central_full, central_expert}, "Central Command");
    if (r < 0) return false;
    const std::string shown = node_.line->raw().substr(node_.mark);
    // Ownership is read from what the menu leaves out: the full menu offers building to a player
    // without a ship, and the expert prompt then contains the letters S,B,C.
    has_ship_ = shown.find("Build your ship") == std::string::npos &&
                shown.find("S,B,C") == std::string::npos;
    expert_ = r == 1;
    return true;
  }

  bool at_imperial() {
    const int r = expect({imperial_full, imperial_expert}, "Imperial Control");
    expert_ = r == 1;
    return r >= 0;
  }

  // After the title the new-message notices may come first.
  bool reach_central() {
    const int r = expect({central_full, central_expert, "new message"}, "Central Command");
    // at_central waits again for the same text; the mark has not moved, so it finds it at once and
    // sets has_ship_ and expert_.
    if (r != 2) return r >= 0 && at_central();
    if (expect({any_key}, "the key prompt of the notices") != 0) return false;
    press(" ");
    return at_central();
  }

  void play() {
    if (!reach_central()) return;
    for (int action = 0; action < plan_.actions && clock::now() < plan_.run_ends; ++action) {
      if (!think(300) || !act() || !at_central()) return;
    }
    if (plan_.probe && !probe_second_login()) return;
    leave();
  }

  // One visit from Central Command; false when the call ended on the way. A ship that an
  // earlier call left in flight is flown back into orbit first: the raids, the foundings and
  // the docks all begin in orbit.
  bool act() {
    if (has_ship_ && !ship_in_orbit(dir_, p_.who.user)) return fly();
    switch (draw(0, 6)) {
      case 0:
      case 1:
        if (has_ship_ && plan_.conquests != nullptr && plan_.conquests->takes_colonies(p_.who)) {
          return take_colony(*this, *plan_.conquests, plan_.credits, p_.who);
        }
        return has_ship_ ? fly() : build_ship();
      case 2:
      case 3:
        return imperial_control();
      case 6:
        if (plan_.credits == nullptr) return imperial_control();
        return has_ship_ ? visit_dock(*this, *plan_.credits, p_.who) : build_ship();
      default:
        return draw(0, 1) == 0 ? star_lounge() : colony_command();
    }
  }

  bool star_lounge() {
    press("S");
    if (expect({lounge_title}, "the Star Lounge") != 0) return false;
    const int visit = draw(0, 2);
    // Each visit has to end back at the lounge, because the R pressed below is meant for its menu.
    const bool back = visit == 0   ? team_step()
                      : visit == 1 ? write_message()
                                   : read_messages(*this, out_.reading);
    if (!back) return false;
    press("R");
    return true;
  }

  // A note to All or to another Captain, and back at the Star Lounge.
  bool write_message() {
    press("M");
    if (expect({message_center_title}, "the Message Center") != 0) return false;
    press("S");
    if (expect({"Send to All, Captain, or Team ("}, "the address question") != 0) {
      return false;
    }
    written_message message;
    // The number continues over the player's earlier calls, since written belongs to the
    // expectation: after two notes the next begins with "Note 3", so his notes differ from one
    // another.
    message.text = "Note " + std::to_string(p_.written.size() + 1) + " from " + p_.who.captain;
    if (!address(message)) return false;
    if (expect({"[^Z] Exit, Save"}, "the message editor") != 0) return false;
    // Listed before Ctrl-Z saves it, and marked sure once the Message Center is back. A note cut
    // off in between stays listed as one that may or may not exist.
    p_.written.push_back(message);
    press(message.text + "\x1a");
    if (expect({message_center_title}, "the Message Center after the save") != 0) return false;
    p_.written.back().sure = true;
    ++out_.messages_written;
    press("R");
    return expect({lounge_title}, "the Star Lounge after the Message Center") == 0;
  }

  bool address(written_message& message) {
    std::vector<const pilot*> others;
    for (const pilot& other : plan_.addressees) {
      // The player is left out, so an empty list means there is nobody else to address and the
      // note goes to All.
      if (other.user != p_.who.user) others.push_back(&other);
    }
    if (others.empty() || draw(0, 1) == 0) {
      press("A");
      return true;
    }
    const pilot& to =
        *others[std::uniform_int_distribution<std::size_t>(0, others.size() - 1)(random_)];
    press("C");
    if (expect({"Which Captain ("}, "the Captain question") != 0) return false;
    message.to_user = to.user;
    press(to.captain + "\r");
    return true;
  }

  // Founds a team or disbands the one the player leads, and is back at the Star Lounge.
  bool team_step() {
    press("T");
    const int menu = expect({"(Team Leader)", no_team_menu, menu_prompt}, "Team Management");
    if (menu < 0) return false;
    const bool founds = draw(0, 1) == 0;
    // A leader always disbands; any other player founds or asks to join, as drawn.
    if (!(menu == 0 ? disband_team() : founds ? found_team() : ask_to_join())) return false;
    press("R");
    return expect({lounge_title}, "the Star Lounge after Team Management") == 0;
  }

  bool disband_team() {
    press("L");
    if (expect({"Are you sure you want to leave"}, "the question to leave the team") != 0) {
      return false;
    }
    press("Y");
    if (expect({any_key}, "the team's end") != 0) return false;
    ++out_.team_changes;
    press(" ");
    return without_team();
  }

  // Asks the leader of one of the listed teams to take the player on.
  bool ask_to_join() {
    press("A");
    const int listed = expect({"Which team do you want to join (", any_key}, "the list of teams");
    if (listed == 1) {  // there are no teams
      press(" ");
      return without_team();
    }
    if (listed != 0) return false;
    const std::vector<std::string> teams = listed_teams(node_.line->raw().substr(node_.mark));
    if (teams.empty()) {
      note("the list of teams to join shows no team");
      return false;
    }
    // The number is sent as shown, leading zero included, and picked from the teams on this very
    // screen.
    press(teams[std::uniform_int_distribution<std::size_t>(0, teams.size() - 1)(random_)] + "\r");
    const int r = expect({"has been sent.", "That team is empty!"}, "the answer to the request");
    if (r < 0 || expect({any_key}, "the key prompt after the request") != 0) return false;
    press(" ");
    if (r == 0) {
      ++out_.join_requests;
      return without_team();
    }
    // After an empty team the program asks again instead of returning, so the question has to be
    // answered with A to get back to the menu.
    if (expect({"Which team do you want to join ("}, "the team question again") != 0) return false;
    press("A\r");
    return without_team();
  }

  // The two-digit numbers of the teams a list shows ("07. " before each name).
  static std::vector<std::string> listed_teams(const std::string& shown) {
    std::vector<std::string> teams;
    for (std::size_t at = shown.find(". "); at != std::string::npos;
         at = shown.find(". ", at + 2)) {
      // For "07. Red Wing" the match is at 2 and the two digits before it give "07"; a full stop
      // ending a sentence has no digits there and is skipped. The test at >= 2 must come first to
      // keep the index from wrapping, and the casts keep isdigit defined for bytes above 127.
      if (at >= 2 && std::isdigit(static_cast<unsigned char>(shown[at - 2])) != 0 &&
          std::isdigit(static_cast<unsigned char>(shown[at - 1])) != 0) {
        teams.push_back(shown.substr(at - 2, 2));
      }
    }
    return teams;
  }

  bool without_team() {
    return expect({no_team_menu, menu_prompt}, "Team Management without a team") >= 0;
  }

  // A name or flag another team holds is asked for again; the answers after the first are drawn
  // from many more.
  bool found_team() {
    press("S");
    const auto pick = [this](const auto& choices) {
      return std::string(
          choices[std::uniform_int_distribution<std::size_t>(0, std::size(choices) - 1)(random_)]);
    };
    const auto letter = [this] { return static_cast<char>('A' + draw(0, 25)); };
    std::string name = pick(team_names);
    std::string flag = pick(team_flags);
    // Name, flag and the leader's title take three rounds, so up to five rejected answers still
    // fit into the eight.
    for (int answers = 0; answers < 8; ++answers) {
      switch (expect({"call your team? ", "(3 character identifier)? ", "(Team Leader)", any_key},
                     "the founding of a team")) {
        case 0:
          press(name + "\r");
          // Prepared for a possible rejection: "Red Wing" is followed by something like "Wing
          // 4821", and a taken flag by three random letters.
          name = "Wing " + std::to_string(draw(1000, 9999));
          break;
        case 1:
          press(flag + "\r");
          flag = {letter(), letter(), letter()};
          break;
        case 2:
          ++out_.team_changes;
          return true;
        case 3:  // no room for another team
          press(" ");
          return without_team();
        default:
          return false;
      }
    }
    note("the founding of a team asked for more than eight answers");
    return false;
  }

  // Recruits own no colony yet; veterans read the report of their first one.
  bool colony_command() {
    press("C");
    const int r = expect({"You do not have any colonies!", colony_title}, "Colony Command");
    if (r == 0) {
      if (expect({any_key}, "its key prompt") != 0) return false;
      press(" ");
      return true;
    }
    if (r != 1) return false;
    press("C");
    if (expect({page_end}, "the colony report") != 0) return false;
    press("\r");
    if (expect({colony_title}, "Colony Command after the report") != 0) return false;
    press("R");
    return true;
  }

  // A fault planned in flight comes due that long after the take-off.
  bool fly() {
    // Each take-off sets the moment anew. A flight that ends sooner leaves the fault pending, so
    // it can still come due in a later menu.
    if (plan_.fault_in_flight) fault_at_ = clock::now() + plan_.fault_after;
    // The qualified name is needed because this member hides the free function of the same name.
    return e2e::multinode::fly(*this, dir_, p_, plan_.voyages, out_.flight);
  }

  bool build_ship() {
    press("B");
    if (expect({"without building a ship"}, "the building sites") != 0) return false;
    // Everything that allows for the purchase is recorded before the key that makes it. Once
    // Central Command is back, the set shrinks to true, fewest_ships catches up with most_ships
    // and the ledger is told the result is stored.
    p_.has_ship.insert(true);
    ++p_.most_ships;
    if (plan_.credits != nullptr) plan_.credits->may_buy_ship(p_.who.user);
    press(std::string(1, static_cast<char>('A' + draw(0, 3))));
    if (!at_central()) return false;
    if (plan_.credits != nullptr) plan_.credits->stored(p_.who.user);
    // at_central has just read has_ship_ afresh from the menu, so this compares the program's own
    // view with the purchase.
    if (!has_ship_) note("the ship was bought but Central Command offers to build one");
    p_.has_ship = {true};
    ++p_.fewest_ships;
    out_.ship_built = true;
    return true;
  }

  bool imperial_control() {
    press("I");
    if (!at_imperial()) return false;
    const int visits = draw(1, 3);
    for (int i = 0; i < visits; ++i) {
      if (!think(200) || !imperial_step() || !at_imperial()) return false;
    }
    press("R");
    return true;
  }

  bool imperial_step() {
    switch (draw(0, 4)) {
      case 0:
        return change_graphics();
      case 1: {
        const int toggled = expert_ ? 0 : 1;
        // The set holds every value the file may have: from {0} it grows to {0, 1} before the key
        // and becomes {1} when the menu returns.
        p_.expert.insert(toggled);
        press("T");
        if (!at_imperial()) return false;
        p_.expert = {toggled};
        return true;
      }
      case 2:
        return read_documentation();
      case 3:
        press("S");
        return true;
      default:
        return page_sysop();
    }
  }

  bool change_graphics() {
    press("C");
    if (expect({"Desired graphics: "}, "the graphics question") != 0) return false;
    const int graphics = draw(0, 2);
    // The old and new settings are both possible until Imperial Control is back.
    p_.graphics.insert(graphics);
    press(std::string(1, static_cast<char>('1' + graphics)));
    if (!at_imperial()) return false;
    p_.graphics = {graphics};
    return true;
  }

  bool read_documentation() {
    press("V");
    const int r = expect({"RETURN = More", any_key}, "the documentation");
    // A longer text stops at a page prompt and is ended with S; either way the closing key prompt
    // is then answered with a space.
    if (r == 0) {
      press("S");
      if (expect({any_key}, "the end of the documentation") != 0) return false;
    }
    if (r < 0) return false;
    press(" ");
    return true;
  }

  // Mostly thought better of; now and then, where the plan allows it, the quarter of a minute
  // of paging an absent sysop.
  bool page_sysop() {
    press("P");
    if (expect({"page the sysop"}, "the page question") != 0) return false;
    press(draw(0, 5) == 0 && plan_.sysop_pages ? "Y" : "N");
    return true;
  }

  // The same player calls in on a second node: that node must turn the caller away.
  bool probe_second_login() {
    const line_type other = plan_.line == line_type::socket ? line_type::pty : line_type::socket;
    node_view second;
    try {
      second = open_node(dir_, plan_.probe_node, other, p_.who.user, plan_.own_pid_namespace);
    } catch (const std::system_error& error) {
      note(std::string("the second node could not be started: ") + error.what());
      return true;
    }
    ++out_.probes;
    const int r =
        expect(second, {refused_text, title_marker, captain_prompt}, "the second login", false);
    if (r == 0) {
      press(second, " ");
      if (second.session->wait_exit(end_timeout) == 0) ++out_.probes_refused;
    } else if (r > 0) {
      note("a second node let the player in while the first still plays");
    }
    if (second.session->running()) second.session->send_signal(SIGKILL);
    second.session->wait_exit(end_timeout);
    return true;
  }

  void leave() {
    if (plan_.gate != nullptr) {
      plan_.gate->begin_leaving();
      // Remembered because the returns below can break off the departure; run uses it to match
      // begin_leaving with exactly one end_leaving.
      leaving_ = true;
    }
    press("E");
    if (expect({"Do you wish to exit now ("}, "the exit question") != 0) return;
    // One time in five the player first declines and has to find Central Command again.
    if (draw(0, 4) == 0) {
      press("N");
      if (!at_central()) return;
      press("E");
      if (expect({"Do you wish to exit now ("}, "the exit question") != 0) return;
    }
    press("Y");
    ended_ = wait_end();
  }

  // Waits for the program to end; false when the planned fault came due first.
  bool wait_end() {
    const bool faulting = plan_.planned != fault::none;
    const auto until =
        faulting ? std::min(clock::now() + end_timeout, fault_time()) : clock::now() + end_timeout;
    node_.session->wait_until([&] { return node_.session->finished(); },
                              std::chrono::ceil<duration>(until - clock::now()));
    return node_.session->finished();
  }

  void finish() {
    // A fault is carried out only on a program still running; if it ended before the fault could
    // strike, the call is judged as an ordinary one and happened stays none.
    if (!ended_ && node_.session->running() && plan_.planned != fault::none &&
        clock::now() >= fault_time()) {
      cut_short();
      return;
    }
    if (!ended_ && node_.session->running()) {
      // The program is still up though no fault is due, so the call got stuck. The status after
      // this kill is of the test's own making and is not judged.
      node_.session->send_signal(SIGKILL);
      node_.session->wait_exit(end_timeout);
      return;
    }
    node_.session->wait_exit(end_timeout);
    const auto status = node_.session->exit_status();
    // A missing exit status differs from 0 as well and is reported as -1.
    if (status != 0) note("the node ended with status " + std::to_string(status.value_or(-1)));
    if (out_.entered) check_saved();
  }

  void cut_short() {
    out_.happened = plan_.planned;
    if (plan_.planned == fault::kill) {
      node_.session->send_signal(SIGKILL);
      const auto status = node_.session->wait_exit(end_timeout);
      // Status 0 is accepted because the program may have finished by itself just before the
      // signal. The saved record is not checked, since a killed process gets no chance to save.
      if (status != killed_status && status != 0) note("a killed node did not end as killed");
      return;
    }
    // Read before the line closes, to tell a program that had already sent something from one
    // still starting.
    const bool spoke = !node_.line->raw().empty();
    node_.line->hang_up();
    const auto hung_up = clock::now();
    const auto status = node_.session->wait_exit(end_timeout);
    out_.hang_up_seconds = std::chrono::duration<double>(clock::now() - hung_up).count();
    // Until the program has set up its handlers the hang-up signal ends it as it ends any
    // program; it had done nothing yet.
    if (status == hang_up_status && !spoke) {
      out_.hung_up_before_start = true;
    } else if (status != 0) {
      note("after the hang-up the node ended with status " + std::to_string(status.value_or(-1)));
    } else if (out_.entered) {
      // A program that answers the hang-up with status 0 is held to the same rule as a normal
      // exit: the player must be saved.
      check_saved();
    }
  }

  std::optional<roster_record> saved_state() const {
    const int slot = slot_of(dir_, p_.who.user);
    // A player not yet in the roster has no state; check_saved then expects this to be his first
    // call of the day.
    if (slot < 0) return std::nullopt;
    return read_roster(dir_, slot);
  }

  // The player who was in the game left it saved: free to log in, one more call counted.
  void check_saved() {
    const auto after = saved_state();
    if (!after) {
      note("the player's record cannot be read after the call");
      return;
    }
    // The date the program wrote decides what counts as the same day, so a call over midnight
    // needs no clock here. With two calls already counted on that date 3 is expected; on a new
    // date or for a new player, 1.
    const bool same_day = before_ && std::string(before_->last_call_date) == after->last_call_date;
    const int calls = (same_day ? before_->calls_today : 0) + 1;
    if (after->in_use != 0 || after->calls_today != calls) {
      note("the player was not saved when the call ended (in use " + std::to_string(after->in_use) +
           ", calls today " + std::to_string(after->calls_today) + " instead of " +
           std::to_string(calls) + ")");
    }
  }

  const game_dir& dir_;
  const call_plan& plan_;
  player_expectation& p_;
  std::mt19937 random_;
  call_outcome out_;
  node_view node_;
  clock::time_point started_;
  clock::time_point fault_at_;
  std::optional<roster_record> before_;
  bool has_ship_ = false;
  bool expert_ = false;
  // Set from wait_end, and true only when the program was seen to finish; finish then skips both
  // the fault and the kill.
  bool ended_ = false;
  bool leaving_ = false;
};

}  // namespace

call_outcome play_call(const game_dir& dir, const call_plan& plan, player_expectation& p) {
  if (plan.conquests != nullptr) plan.conquests->call_began(p.who);
  // The temporary call, and with it the node's session, is destroyed at the end of this statement,
  // so the conquest book hears of the end after the process is gone.
  call_outcome out = call(dir, plan, p).run();
  if (plan.conquests != nullptr) plan.conquests->call_ended(p.who);
  return out;
}

}  // namespace e2e::multinode
