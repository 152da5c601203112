/*
 * Plays a whole BBS against one game directory: node threads make calls with random players while
 * three more threads run maintenance, rename ships and stamp records. The calls' results go into
 * shared totals under one mutex. After the deadline the threads are joined, each player calls once
 * more without faults, and the files are checked against what the calls, the ledgers and the
 * conquest book recorded. Anything found wrong becomes a text in the summary's findings, which the
 * closing figure line counts.
 */
#include "tests/e2e/multinode_run.h"

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include "tests/e2e/multinode_caller.h"
#include "tests/e2e/multinode_check.h"
#include "tests/e2e/multinode_conquest.h"
#include "tests/e2e/multinode_stamps.h"
#include "tests/e2e/multinode_sysop.h"
#include "tests/e2e/multinode_written.h"

namespace e2e::multinode {
namespace {

using clock = std::chrono::steady_clock;

// The summary line spells this limit out as "more than 2 s", so the two must change together.
constexpr double slow_hang_up_seconds = 2.0;
constexpr duration maintenance_timeout = 120s;

// A moment 20 ms into the next whole second, so that a clock read after the wait shows the new
// second: 12.300 gives 13.020.
std::chrono::system_clock::time_point next_second() {
  const auto now = std::chrono::system_clock::now();
  return std::chrono::ceil<std::chrono::seconds>(now) + std::chrono::milliseconds(20);
}

class many_nodes {
 public:
  explicit many_nodes(const run_config& config) : config_(config) {
    std::vector<pilot> pilots = make_pilots(config.veterans, config.recruits);
    // Roles are chosen before the loop because each expectation takes its own copy of the pilot,
    // and has_ship is set from the roles.
    choose_raiders(pilots);
    choose_settlers(pilots);
    for (const pilot& p : pilots) {
      player_expectation e;
      e.who = p;
      e.has_ship = {p.raider || p.settler};
      e.registered = p.veteran ? registration::yes : registration::no;
      players_.push_back(e);
      credits_.open_account(p, seeded_bank(p));
    }
    // Runs parallel to players_: the same index means the same player in both.
    busy_.assign(players_.size(), false);
  }

  run_summary run() {
    const auto start = clock::now();
    std::string why;
    std::vector<pilot> pilots;
    pilots.reserve(players_.size());
    for (const player_expectation& e : players_) pilots.push_back(e.who);
    // Nothing can be played without a seeded world and an open conquest book, so a failure in
    // either ends the run with its reason as a finding. The book is opened only after the seeding
    // has worked.
    if (!seed_world(dir_, pilots, why) || !conquests_.open(dir_, pilots, why)) {
      summary_.findings.push_back(why);
      return summary_;
    }
    // The first look comes before any caller, so the ledger knows the seeded messages and counts
    // new ones from the seeded next number.
    ledger_.take(read_message_base(dir_), summary_.findings);
    // Set after the seeding, which therefore takes nothing from the playing time, and before the
    // threads start, which read it without the lock.
    deadline_ = clock::now() + config_.length;
    std::vector<std::thread> threads;
    for (int node = 1; node <= config_.nodes; ++node) {
      threads.emplace_back([this, node] { node_loop(node); });
    }
    threads.emplace_back([this] { maintenance_loop(); });
    threads.emplace_back([this] { sysop_edit_loop(); });
    threads.emplace_back([this] { stamp_loop(); });
    for (std::thread& t : threads) t.join();
    // All threads are joined by now, so from here on the members are read and the findings
    // extended without the mutex, except inside the final calls, which start threads of their own.
    final_calls();
    add_findings(check_ship_names(dir_, renames_));
    add_findings(torn_roster_records(dir_));
    add_findings(torn_colony_records(dir_, conquests_.targets()));
    for (std::string& finding : check_world(dir_, players_, ledger_, &credits_)) {
      summary_.findings.push_back(std::move(finding));
    }
    for (std::string& finding : check_written_messages(dir_, players_, ledger_)) {
      summary_.findings.push_back(std::move(finding));
    }
    for (std::string& finding : conquests_.check(dir_, ledger_)) {
      summary_.findings.push_back(std::move(finding));
    }
    summary_.conquests = conquests_.conquests();
    summary_.conquests_in_game = conquests_.conquests_of_players_in_game();
    summary_.colonies_founded = conquests_.settlements().foundings();
    summary_.messages = static_cast<int>(ledger_.messages().size());
    summary_.colonies_freed = freed_colonies();
    summary_.lists_settled = settled_colony_lists(dir_);
    summary_.credits = credits_.figures();
    summary_.seconds = std::chrono::duration<double>(clock::now() - start).count();
    return summary_;
  }

 private:
  void node_loop(int node) {
    // The node number is added to a multiple of the seed, so nodes of one run draw different
    // sequences: seed 5 and node 3 give 39598. Which player a draw hits still depends on who is
    // free at that moment.
    std::mt19937 random(config_.seed * 7919U + static_cast<std::uint32_t>(node));
    while (clock::now() < deadline_) {
      const int player = take_player(random);
      const call_plan plan = plan_call(node, random);
      // The mutex is not held during a call. The busy flag set by take_player is what keeps two
      // nodes from playing the same player, and with him the same expectation, at once.
      const call_outcome out = play_call(dir_, plan, players_[static_cast<std::size_t>(player)]);
      give_back(player, out);
    }
  }

  // A player no node is calling with, chosen at random; waits while every one is busy.
  int take_player(std::mt19937& random) {
    std::unique_lock lock(mutex_);
    for (;;) {
      std::vector<int> free;
      for (std::size_t i = 0; i < busy_.size(); ++i) {
        if (!busy_[i]) free.push_back(static_cast<int>(i));
      }
      if (!free.empty()) {
        const int chosen =
            free[std::uniform_int_distribution<std::size_t>(0, free.size() - 1)(random)];
        busy_[static_cast<std::size_t>(chosen)] = true;
        return chosen;
      }
      // Waiting gives up the mutex so that give_back can run. The list of free players is built
      // anew after each wake, as another node may have taken the one just freed.
      freed_.wait(lock);
    }
  }

  void give_back(int player, const call_outcome& out) {
    const std::lock_guard lock(mutex_);
    busy_[static_cast<std::size_t>(player)] = false;
    count(out);
    // A look after every note keeps the full base from pushing one out before the run saw it.
    if (out.messages_written > 0) ledger_.take(read_message_base(dir_), summary_.findings);
    // One player became free, so one waiting node is enough to wake.
    freed_.notify_one();
  }

  call_plan plan_call(int node, std::mt19937& random) {
    std::uniform_real_distribution<double> share(0.0, 1.0);
    call_plan plan;
    plan.node = node;
    // Where namespaces are allowed, even nodes get one and odd nodes do not, so both kinds of
    // process meet in the same run.
    plan.own_pid_namespace = config_.pid_namespaces && node % 2 == 0;
    plan.line = share(random) < 0.5 ? line_type::socket : line_type::pty;
    const double roll = share(random);
    // One roll is split into neighbouring ranges. With a kill share of 0.1 and a hang-up share of
    // 0.2, 0.05 is a kill, 0.25 a hang-up, and 0.3 or more no fault.
    plan.planned = roll < config_.kill_share                           ? fault::kill
                   : roll < config_.kill_share + config_.hang_up_share ? fault::hang_up
                                                                       : fault::none;
    plan.fault_after = std::chrono::milliseconds(std::uniform_int_distribution<long>(
        0, static_cast<long>(config_.fault_within.count()))(random));
    // Drawn only for calls without a fault so far, so the share applies to what is left: with 0.3
    // of the calls already faulty, a flight share of 0.5 hits 0.35 of all calls.
    plan.fault_in_flight =
        plan.planned == fault::none && share(random) < config_.flight_fault_share;
    // A fault in flight replaces both the kind and the delay drawn above, with a time range of its
    // own.
    if (plan.fault_in_flight) {
      plan.planned = share(random) < 0.5 ? fault::kill : fault::hang_up;
      plan.fault_after = std::chrono::milliseconds(std::uniform_int_distribution<long>(
          0, static_cast<long>(config_.flight_fault_within.count()))(random));
    }
    plan.voyages = config_.voyages;
    plan.sysop_pages = config_.sysop_pages;
    plan.run_ends = deadline_;
    plan.actions = std::uniform_int_distribution<int>(1, 4)(random);
    plan.probe = share(random) < config_.probe_share;
    // Past every node of the run, so that the second login never shares a node's directory
    // and drop file with another call.
    plan.probe_node = config_.nodes + node;
    plan.seed = static_cast<std::uint32_t>(random());
    // The call works on the run's own gate, book and credit ledger through these pointers; they
    // are members and outlive the threads.
    plan.gate = &gate_;
    plan.conquests = &conquests_;
    plan.credits = &credits_;
    for (const player_expectation& e : players_) {
      if (e.who.veteran) plan.addressees.push_back(e.who);
    }
    return plan;
  }

  // The caller holds mutex_, since several nodes finish calls at the same time.
  void count(const call_outcome& out) {
    run_summary& s = summary_;
    ++s.calls;
    s.logins += out.entered ? 1 : 0;
    s.registrations += out.registered ? 1 : 0;
    s.ships += out.ship_built ? 1 : 0;
    s.kills += out.happened == fault::kill ? 1 : 0;
    if (out.happened == fault::hang_up) {
      ++s.hang_ups;
      s.slowest_hang_up = std::max(s.slowest_hang_up, out.hang_up_seconds);
      s.slow_hang_ups += out.hang_up_seconds > slow_hang_up_seconds ? 1 : 0;
      s.early_hang_ups += out.hung_up_before_start ? 1 : 0;
    }
    s.probes += out.probes;
    s.probes_refused += out.probes_refused;
    s.team_changes += out.team_changes;
    s.messages_written += out.messages_written;
    s.join_requests += out.join_requests;
    s.offers_sent += out.reading.offers_sent;
    s.offers_accepted += out.reading.offers_accepted;
    // An accepted offer puts the caller in another team, so it counts as a team change too, on top
    // of those counted by the call itself.
    s.team_changes += out.reading.offers_accepted;
    s.echo_us.insert(s.echo_us.end(), out.echo_us.begin(), out.echo_us.end());
    s.flights += out.flight.flights;
    s.ships_destroyed += out.flight.ships_destroyed;
    s.findings.insert(s.findings.end(), out.findings.begin(), out.findings.end());
  }

  // The sysop's nightly run, many nights over: a full pass each time while players play.
  void maintenance_loop() {
    // Collected here without the lock and added to the summary once, when the loop ends.
    std::vector<std::string> findings;
    for (;;) {
      // Sleeping no longer than the deadline lets the thread end on time even when the interval is
      // longer than what is left of the run.
      std::this_thread::sleep_until(std::min(clock::now() + config_.maintenance_every, deadline_));
      if (clock::now() >= deadline_) break;
      if (!rewind_maintenance_clock(dir_)) findings.push_back("the maintenance clock was locked");
      // The order matters: first the gate closes and the last leaving callers finish, whose nodes
      // bring colonies up to date, and only then does the wait for a new second begin. The other
      // way round, a caller could still touch a colony in the second the pass starts in.
      gate_.hold();
      // Colonies brought up to date earlier in the second the pass starts in would not be
      // looked at by it.
      std::this_thread::sleep_until(next_second());
      door_session sysop(game_options(dir_, {"-M"}));
      const auto status = sysop.wait_exit(maintenance_timeout);
      // Opened as soon as the wait is over, whatever the status, or callers wanting to leave would
      // be stuck.
      gate_.release();
      if (status != 0) findings.push_back("maintenance did not end well:\n" + sysop.dump());
      const std::lock_guard lock(mutex_);
      // The mutex is for the ledger, which the nodes use too; the findings go to the local list.
      ledger_.take(read_message_base(dir_), findings);
      ++summary_.maintenance_runs;
    }
    const std::lock_guard lock(mutex_);
    add_findings(findings);
  }

  // Now and then the sysop gives a veteran's ship a new name, whether he plays or not, and now
  // and then his editor is killed on the way.
  void sysop_edit_loop() {
    std::mt19937 random(config_.seed * 104729U);
    std::vector<std::string> findings;
    for (int edit = 1;; ++edit) {
      std::this_thread::sleep_until(std::min(clock::now() + config_.sysop_edit_every, deadline_));
      if (clock::now() >= deadline_) break;
      // Counts from 1, so 1 is subtracted for the index. This and the stamping rely on the
      // veterans standing first in players_.
      const int veteran = std::uniform_int_distribution<int>(1, config_.veterans)(random);
      const pilot& who = players_[static_cast<std::size_t>(veteran - 1)].who;
      ship_rename rename;
      rename.captain = who.captain;
      // Veteran and edit number together make each name unique in the run: the 7th edit, on
      // veteran 3, gives "Refit 3.7".
      rename.ship = "Refit " + std::to_string(veteran) + "." + std::to_string(edit);
      // Now and then the sysop's session dies at some moment of the edit.
      if (std::uniform_int_distribution<int>(0, 3)(random) == 0) {
        rename.killed_after = duration(std::uniform_int_distribution<int>(0, 600)(random));
      }
      std::string why;
      if (!rename_ship(dir_, rename, why)) findings.push_back(why);
      const std::lock_guard lock(mutex_);
      // Kept even when the edit failed or was killed, because the closing check of the ship names
      // needs every attempt; only the sure ones count in the figures.
      renames_.push_back(rename);
      summary_.ship_renames += rename.sure ? 1 : 0;
    }
    const std::lock_guard lock(mutex_);
    add_findings(findings);
  }

  // Veterans' records and the raiders' colonies stamped in two places at once, whether
  // anybody plays with them or not.
  void stamp_loop() {
    std::mt19937 random(config_.seed * 7727U);
    std::vector<std::string> findings;
    const std::vector<int> colonies = conquests_.targets();
    for (int stamp = 1; clock::now() < deadline_; ++stamp) {
      std::this_thread::sleep_until(std::min(clock::now() + config_.stamp_every, deadline_));
      // Stamps alternate, odd numbers for veterans and even ones for colonies. Without target
      // colonies all go to veterans.
      const bool stamped = !colonies.empty() && stamp % 2 == 0
                               ? stamp_a_colony(colonies, stamp, random, findings)
                               : stamp_a_veteran(stamp, random, findings);
      const std::lock_guard lock(mutex_);
      summary_.stamps += stamped ? 1 : 0;
    }
    const std::lock_guard lock(mutex_);
    add_findings(findings);
  }

  bool stamp_a_colony(const std::vector<int>& colonies, int stamp, std::mt19937& random,
                      std::vector<std::string>& findings) {
    const auto pick = std::uniform_int_distribution<std::size_t>(0, colonies.size() - 1)(random);
    if (stamp_colony(dir_, colonies[pick], stamp)) return true;
    findings.push_back("a colony could not be stamped");
    return false;
  }

  bool stamp_a_veteran(int stamp, std::mt19937& random, std::vector<std::string>& findings) {
    // Counts from 0 here, unlike the sysop's edits, and is used as the index directly.
    const int veteran = std::uniform_int_distribution<int>(0, config_.veterans - 1)(random);
    const int slot = slot_of(dir_, players_[static_cast<std::size_t>(veteran)].who.user);
    // A veteran without a slot is passed over: no finding, and no stamp counted.
    if (slot < 0) return false;
    if (stamp_roster(dir_, slot, stamp)) return true;
    findings.push_back("a record could not be stamped");
    return false;
  }

  // Takes no lock itself: the loops call it with mutex_ held, run() after the threads have ended.
  void add_findings(const std::vector<std::string>& findings) {
    summary_.findings.insert(summary_.findings.end(), findings.begin(), findings.end());
  }

  // Every player once more, without faults: nobody may be locked out.
  void final_calls() {
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> threads;
    for (int node = 1; node <= config_.nodes; ++node) {
      threads.emplace_back([this, node, &next] {
        // The shared counter hands each index to exactly one thread, so no busy flags are needed.
        // A thread ends when it draws an index past the last player.
        for (std::size_t i = next++; i < players_.size(); i = next++) {
          call_plan plan;
          plan.node = node;
          plan.own_pid_namespace = config_.pid_namespaces && node % 2 == 0;
          // Goes by player rather than by node, so the kind of line does not depend on which
          // thread takes him.
          plan.line = i % 2 == 0 ? line_type::socket : line_type::pty;
          plan.actions = 0;
          plan.seed = config_.seed + static_cast<std::uint32_t>(i);
          const call_outcome out = play_call(dir_, plan, players_[i]);
          const std::lock_guard lock(mutex_);
          count(out);
        }
      });
    }
    for (std::thread& t : threads) t.join();
  }

  int freed_colonies() const {
    int freed = 0;
    for (const auto& [number, message] : ledger_.messages()) {
      // A fresh report for each message, so nothing carries over from the one before. Going
      // through the ledger rather than the base also counts reports that have since been pushed
      // out.
      revolt_report report;
      freed += read_revolt_report(message, report) && report.independence ? 1 : 0;
    }
    return freed;
  }

  // Only a reference: the configuration must outlive this object.
  const run_config& config_;
  game_dir dir_;
  std::vector<player_expectation> players_;
  // Read and written only under mutex_, even for different players, because vector<bool> packs
  // neighbouring flags into shared memory.
  std::vector<bool> busy_;
  // Guards busy_, ledger_, renames_ and summary_ while the threads run.
  std::mutex mutex_;
  std::condition_variable freed_;
  clock::time_point deadline_;
  message_ledger ledger_;
  std::vector<ship_rename> renames_;
  credit_ledger credits_;
  leave_gate gate_;
  conquest_book conquests_;
  run_summary summary_;
};

}  // namespace

namespace {

// Figures joined by commas, each given as a format and its values.
class figure_list {
 public:
  // The values must match the format as in printf, since they are passed on unchecked; a figure
  // longer than 191 characters is cut. Returning the list itself allows the calls to be chained.
  template <class... Values>
  figure_list& add(const char* format, Values... values) {
    char figure[192];
    std::snprintf(figure, sizeof figure, format, values...);
    text_ += (text_.empty() ? "" : ", ") + std::string(figure);
    return *this;
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace

// Takes q from 0 to 1 and gives the value at the nearest rank, without averaging. With 101 keys, q
// = 0.99 gives rank 99, the second largest. Without any keys it is 0.
std::int64_t run_summary::echo_percentile(double q) const {
  if (echo_us.empty()) return 0;
  std::vector<std::int64_t> sorted = echo_us;
  const auto rank =
      static_cast<std::size_t>(std::lround(q * static_cast<double>(sorted.size() - 1)));
  // Puts just the wanted rank in its place, which is cheaper than a full sort; it works on a copy
  // because the member must keep its order in a const method.
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(rank), sorted.end());
  return sorted[rank];
}

// Formats and values are paired by position, so a figure added to a format needs its value at the
// same place in the argument list.
std::string run_summary::line(const run_config& config) const {
  figure_list figures;
  figures.add("%d nodes, %.1f min", config.nodes, seconds / 60.0)
      .add("%d calls (%d logins, %d registrations, %d second logins, %d turned away)", calls,
           logins, registrations, probes, probes_refused)
      .add("%d flights (%d ships bought, %d computer ships destroyed)", flights, ships,
           ships_destroyed)
      .add("%d nodes killed", kills)
      .add("key echo p50 %lld us, p99 %lld us over %zu keys",
           static_cast<long long>(echo_percentile(0.5)),
           static_cast<long long>(echo_percentile(0.99)), echo_us.size())
      .add("%d hang-ups (slowest exit %.2f s, %d after more than 2 s, %d before the program began)",
           hang_ups, slowest_hang_up, slow_hang_ups, early_hang_ups)
      .add("%d transfers (%d to a Captain in the game)", credits.transfers,
           credits.transfers_online)
      .add("%d dock trades (%d at another Captain's colony), %d deposits and withdrawals",
           credits.dock_trades, credits.foreign_trades, credits.bank_moves)
      .add("%d colonies taxed, %d loan payments", credits.taxes, credits.loan_payments)
      .add("%d ships paid (%d short of %.0f credits), %.0f credits lost with ships",
           credits.ships_paid, credits.short_paid, credits.shortfall, credits.lost_with_ships)
      .add(
          "%d conquests (%d of a Captain in the game), %d colonies founded, %d broke away, %d "
          "colony lists settled at login",
          conquests, conquests_in_game, colonies_founded, colonies_freed, lists_settled)
      .add("%d team changes (%d requests to join, %d offers sent, %d accepted)", team_changes,
           join_requests, offers_sent, offers_accepted)
      .add("%d messages (%d written by callers)", messages, messages_written)
      .add("%d maintenance runs, %d ships renamed by the sysop, %d records stamped",
           maintenance_runs, ship_renames, stamps);
  return "many nodes: " + figures.text() + "; " + std::to_string(findings.size()) + " findings";
}

run_summary run_many_nodes(const run_config& config) {
  // Every node holds a few descriptors here (its terminal, line, process and clock): hundreds
  // of nodes pass the soft limit many systems set.
  rlimit files{};
  // Raising the soft limit up to the hard one needs no privilege. It holds for the whole process
  // and is inherited by the programs started later; if the call fails, the run goes on with the
  // old limit.
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }
  return many_nodes(config).run();
}

}  // namespace e2e::multinode
