#include "tests/e2e/multinode_flight.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

#include "tests/e2e/pilot.h"

namespace e2e::multinode {
namespace {

using clock = std::chrono::steady_clock;

constexpr std::int16_t not_orbiting = 8;
constexpr std::int16_t interstellar = 1000;
constexpr std::string_view destroyed_text = "Your ship has just been destroyed";
constexpr std::string_view kill_text = ">> You have destroyed the ship! <<";
constexpr std::string_view enemies_near = "You have enemies within";
constexpr std::string_view sentinel = "minutes left";  // what TIM shows a caller on a line
constexpr std::chrono::seconds ticking_time{90};       // the longest leg of a voyage
constexpr std::chrono::milliseconds settle_time{1500};
constexpr int tick_look_ms = 600;
constexpr double planet_reach_au = 15.0;  // the farthest planet a flight moves on to
constexpr double whole_system_au = 1000.0;
constexpr double star_reach_ly = 20.0;  // the farthest star a voyage heads for
constexpr double torpedo_reach_ly = 35.0;
constexpr int combat_rounds = 2;
constexpr double laser_kill_au = 20.0;  // a laser destroys a missile up to 4000 units away
// END refused this many times in a row while the missiles near the ship came no nearer and no
// fewer; and the most tries in all.
constexpr int stalled_tries = 10;
constexpr int end_tries = 150;

bool orbiting(const ship_record& ship) {
  return ship.planet != not_orbiting && ship.system != interstellar;
}

// One line of a scan or search: a planet, a star or a ship, its distance and heading.
struct contact {
  int number = 0;
  double distance = 0.0;
  int heading = 0;
};

// The entries a listing shows under label ("Planet", "Star", "Ship"), in the order shown.
std::vector<contact> listed(const std::string& shown, std::string_view label) {
  std::vector<contact> found;
  const std::string mark = std::string(label) + " ";
  for (std::size_t at = shown.find(mark); at != std::string::npos;
       at = shown.find(mark, at + mark.size())) {
    contact c;
    char unit[3] = {};
    if (std::sscanf(shown.c_str() + at + mark.size(), "%d: %lf %2s Hdg %d", &c.number, &c.distance,
                    unit, &c.heading) == 4) {
      found.push_back(c);
    }
  }
  return found;
}

// The nearest contact other than the one numbered skip that lies farther than none and
// within reach.
std::optional<contact> nearest(const std::vector<contact>& contacts, int skip, double reach) {
  std::optional<contact> best;
  for (const contact& c : contacts) {
    if (c.number == skip || c.distance <= 0.0 || c.distance > reach) continue;
    if (!best || c.distance < best->distance) best = c;
  }
  return best;
}

int count_of(const std::string& text, std::string_view what) {
  int count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + what.size())) {
    ++count;
  }
  return count;
}

enum class leg { done, ended, skipped };

constexpr int lost = -3;  // an answer that was the news of the ship's loss

class flight {
 public:
  flight(call_steps& steps, const game_dir& dir, player_expectation& p, bool voyages,
         flight_tally& tally)
      : steps_(steps), dir_(dir), p_(p), voyages_(voyages), tally_(tally) {}

  bool run() {
    const int slot = slot_of(dir_, p_.who.user);
    const std::optional<roster_record> stored = slot < 0 ? std::nullopt : read_roster(dir_, slot);
    if (!stored) {
      steps_.note("the ship cannot be read before the flight");
      return false;
    }
    const ship_record& ship = stored->ship;
    const bool in_orbit = orbiting(ship);
    if (!in_orbit) away();
    risky_ = ship.system == interstellar;
    const bool ended = take_off(in_orbit ? ship.planet : -1) &&
                       (in_orbit ? from_orbit(ship.planet) : into_orbit(ship.system)) &&
                       end_flight();
    account(destroyed_ ? news_ : ended);
    return destroyed_ ? news_ : ended;
  }

 private:
  // The flight display, and the orbit it starts in as the welcome tells it.
  bool take_off(int orbited) {
    press("F");
    if (steps_.expect({"Welcome to the USS "}, "the flight display") != 0) return false;
    ++tally_.flights;
    return orbited < 0 || steps_.expect({"In orbit above Planet " + std::to_string(orbited) + "."},
                                        "the orbit on take-off") == 0;
  }

  void press(std::string_view keys) {
    log_ += steps_.since_last_key();
    steps_.press(keys);
  }

  std::size_t at_now() const { return log_.size() + steps_.since_last_key().size(); }

  std::string seen_since(std::size_t from) const {
    return (log_ + steps_.since_last_key()).substr(from);
  }

  // Watches for the first of markers sent since from, for up to limit, with an Enter after
  // each look when ticking (as a pilot gives it to see the next tick at once); gone when none
  // came.
  int watch(std::initializer_list<std::string_view> markers, std::size_t from,
            std::chrono::milliseconds limit, bool ticking) {
    const auto deadline = clock::now() + limit;
    for (;;) {
      const std::string shown = seen_since(from);
      for (std::size_t i = 0; i < markers.size(); ++i) {
        if (shown.find(markers.begin()[i]) != std::string::npos) return static_cast<int>(i);
      }
      if (clock::now() >= deadline) return call_steps::gone;
      if (!steps_.think(tick_look_ms)) return call_steps::fault_due;
      if (ticking) press("\r");
    }
  }

  // Waits while the world ticks for the first of markers; gone (noted) when none came.
  int await(std::initializer_list<std::string_view> markers, std::size_t from, const char* what) {
    const int r = watch(markers, from, ticking_time, true);
    if (r == call_steps::gone)
      steps_.note(std::string(what) + " did not come while the world ticked");
    return r;
  }

  // The ship leaves orbit: a hang-up from now on costs it.
  void away() { p_.has_ship.insert(false); }

  // Types a command line unless the loss of the ship was shown: the keys would go to the menus
  // then. False, after the news of the loss, when it was.
  bool command(const std::string& line) {
    if (seen_since(0).find(destroyed_text) != std::string::npos) {
      lost_ship();
      return false;
    }
    press(line + "\r");
    return true;
  }

  // A computer ship's missile or torpedo ended the flight: the loss is stored, then told.
  bool lost_ship() {
    if (destroyed_) return news_;
    destroyed_ = true;
    const std::size_t at = seen_since(0).find(destroyed_text);
    const int r = watch({central_full, central_expert, page_end}, at, ticking_time, false);
    if (r == call_steps::gone) steps_.note("the news of the ship's loss did not come");
    news_ = r >= 0;
    if (r == 2) {
      // An Enter typed in flight as the ship was lost may be taking the news away already; one
      // more would choose at Central Command.
      const int settled = watch({central_full, central_expert}, at, settle_time, false);
      if (settled == call_steps::gone) press("\r");
      news_ = settled != call_steps::fault_due;
    }
    return news_;
  }

  // The answer to a command: the index of the first of markers that came after the loss of
  // the ship, which comes first as its news shows a prompt too; lost after that news, or
  // fault_due or gone.
  int answer(std::initializer_list<std::string_view> loss_and_markers, const char* what) {
    const int r = steps_.expect(loss_and_markers, what);
    if (r == 0) {
      lost_ship();
      return lost;
    }
    return r > 0 ? r - 1 : r;
  }

  // A listing of the command line with its page; empty when the call ended on the way.
  std::optional<std::string> listing(const std::string& line, const char* what) {
    if (!command(line) || answer({destroyed_text, page_end}, what) != 0) return std::nullopt;
    std::string page = steps_.since_last_key();
    press("\r");
    return page;
  }

  bool from_orbit(int planet) {
    if (voyages_ && steps_.draw(0, 2) == 0) {
      const leg voyage = to_another_star();
      if (voyage != leg::skipped) return voyage == leg::done;
    }
    return to_planet(planet, voyages_ && steps_.draw(0, 1) == 0);
  }

  // From anywhere but orbit: to the nearest star when between stars, then into orbit.
  bool into_orbit(int system) {
    if (system == interstellar) {
      const auto page = listing("sca 50", "the scan of the stars around");
      if (!page) return false;
      const std::optional<contact> star = nearest(listed(*page, "Star"), -1, 50.0);
      if (!star) return scuttle();
      if (fly_to_star(star->number) != leg::done) return false;
    }
    return to_planet(-1, false);
  }

  // Stranded with no star in reach, the pilot blows his ship up.
  bool scuttle() {
    if (!command("sel") ||
        answer({destroyed_text, "Self-destruct? "}, "the self-destruct question") != 0) {
      return false;
    }
    press("Y");
    if (steps_.expect({destroyed_text}, "the end of the ship") == 0) lost_ship();
    return false;
  }

  // Waits for markers while the world ticks, the loss of the ship among them; false when the
  // call or the flight ended first.
  bool fly_until(std::string_view marker, std::size_t from, const char* what) {
    const int r = await({destroyed_text, marker}, from, what);
    if (r == 0) lost_ship();
    return r == 1;
  }

  // A scan of the system, then to a planet the scan lists: back to the one orbited (a flight
  // of a tick or two), or, not in orbit or moving on, the nearest other one.
  bool to_planet(int orbited, bool move_on) {
    const auto page = listing("sca", "the scan of the system");
    if (!page) return false;
    const std::vector<contact> planets = listed(*page, "Planet");
    const std::optional<contact> other =
        nearest(planets, orbited, orbited < 0 ? whole_system_au : planet_reach_au);
    int target = orbited;
    if ((move_on || orbited < 0) && other) target = other->number;
    if (target < 0) {
      steps_.note("the scan of a system shows no planet to fly to:\n" + *page);
      return false;
    }
    const std::string number = std::to_string(target);
    const std::size_t from = at_now();
    if (!command("nav pl " + number) ||
        answer({destroyed_text, " Navigation lock on Planet " + number + " at"},
               "the navigation lock on the planet") != 0) {
      return false;
    }
    away();
    return fly_until(" Arrived at Planet " + number + ".", from, "the arrival at the planet") &&
           fly_until(" Orbiting planet.", from, "the orbit");
  }

  // Out of the system to a star close by, fighting what comes within reach between the stars,
  // and into orbit there; skipped when no star is close.
  leg to_another_star() {
    const auto page = listing("ssc", "the scan of the stars around the system");
    if (!page) return leg::ended;
    const std::optional<contact> star = nearest(listed(*page, "Star"), -1, star_reach_ly);
    if (!star) return leg::skipped;
    const leg voyage = fly_to_star(star->number);
    if (voyage != leg::done) return voyage;
    return to_planet(-1, false) ? leg::done : leg::ended;
  }

  leg fly_to_star(int star) {
    const std::string number = std::to_string(star);
    const std::size_t from = at_now();
    if (!command("nav s " + number) ||
        answer({destroyed_text, " Navigation lock on Star " + number + " at"},
               "the navigation lock on the star") != 0) {
      return leg::ended;
    }
    away();
    risky_ = true;
    const std::string arrived = " Arrived at Star " + number + ".";
    const int left = await({destroyed_text, " Leaving system.", arrived}, from, "the warp");
    if (left == 0) lost_ship();
    if (left <= 0) return leg::ended;
    for (int round = 0;
         round < combat_rounds && seen_since(from).find(arrived) == std::string::npos; ++round) {
      if (!engage()) return leg::ended;
    }
    const bool entered = fly_until(arrived, from, "the arrival at the star") &&
                         fly_until(" Entering system.", from, "the entry into the system");
    return entered ? leg::done : leg::ended;
  }

  // A search between the stars and, when a computer ship is in reach, a missile at it or a
  // torpedo along its heading; false when the call or the flight ended on the way.
  bool engage() {
    const auto page = listing("sea 300", "the search for ships");
    if (!page) return false;
    const std::optional<contact> ship = nearest(listed(*page, "Ship"), -1, 300.0);
    if (!ship) return true;
    const bool torpedo = ship->distance <= torpedo_reach_ly && steps_.draw(0, 1) == 0;
    if (!load(torpedo ? "loa t 1" : "loa m 1")) return false;
    const int r = fire(torpedo, *ship);
    if (r == 0) ++shots_;
    return r >= 0;
  }

  // The answer to a torpedo along the ship's heading or a missile at it: 0 when it flew.
  int fire(bool torpedo, const contact& ship) {
    if (torpedo) {
      if (!command("tor 1 " + std::to_string(ship.heading))) return lost;
      return answer({destroyed_text, " Torpedo tube 1 fired", "Tube 1 is ", "Not enough",
                     "Must be in hyperspace"},
                    "the answer to the torpedo");
    }
    if (!command("mis 1 " + std::to_string(ship.number))) return lost;
    return answer(
        {destroyed_text, "missile launcher #1", "Launcher 1 is ", "Not enough", "Bad target value"},
        "the answer to the missile");
  }

  // Loads tube or launcher 1; the time left comes after it, as the answer to a load that a
  // full, damaged or empty magazine leaves without a word.
  bool load(const std::string& line) {
    return command(line + ";tim") &&
           answer({destroyed_text, sentinel}, "the answer to the load") == 0;
  }

  // END in orbit. The missiles that followed the ship into the system keep it there until they
  // have struck or been shot down (none can be launched at a ship inside a system), so the
  // pilot shoots down what his laser can and tries again while they keep coming nearer or
  // fewer; missiles that do neither are a finding.
  bool end_flight() {
    int stalled = 0;
    for (int attempt = 0; attempt < end_tries && stalled < stalled_tries; ++attempt) {
      if (!command("end")) return false;
      const int r = answer({destroyed_text, central_full, central_expert, enemies_near},
                           "the end of the flight");
      if (r == 0 || r == 1) {
        p_.has_ship = {true};
        return true;
      }
      if (r != 2) return false;
      const std::optional<std::vector<contact>> missiles = fight_off();
      if (!missiles) return false;
      stalled = closing_in(*missiles) ? 0 : stalled + 1;
      if (!steps_.think(1500)) return false;
    }
    steps_.note(
        "enemies kept the ship from ending the flight in orbit; the missiles near it at "
        "each try:" +
        missiles_seen_ + "\nthe last search:\n" + last_search_ +
        "\nand the last laser's answer:\n" + last_laser_);
    return false;
  }

  // The missiles the search for enemies shows, after a laser shot along the heading of each
  // one close enough for it to destroy, nearest first, as long as the fuel lasts; empty when
  // the call or the flight ended on the way.
  std::optional<std::vector<contact>> fight_off() {
    const auto page = listing("ese", "the search for enemies");
    if (!page) return std::nullopt;
    last_search_ = *page;
    std::vector<contact> missiles = listed(*page, "Missile/Probe");
    std::sort(missiles.begin(), missiles.end(),
              [](const contact& a, const contact& b) { return a.distance < b.distance; });
    missiles_seen_ += "\n ";
    for (const contact& c : missiles) {
      char seen[64];
      std::snprintf(seen, sizeof seen, " %d at %.2f AU heading %d;", c.number, c.distance,
                    c.heading);
      missiles_seen_ += seen;
    }
    for (const contact& c : missiles) {
      if (c.distance > laser_kill_au) break;
      if (!command("las " + std::to_string(c.heading))) return std::nullopt;
      const int r =
          answer({destroyed_text, " Laser fired", "Not enough fuel"}, "the answer to the laser");
      last_laser_ = steps_.since_last_key();
      if (r < 0) return std::nullopt;
      if (r == 1) break;
    }
    return missiles;
  }

  // The missiles came nearer or fewer since the last search.
  bool closing_in(const std::vector<contact>& missiles) {
    const double nearest_now = missiles.empty() ? 0.0 : missiles.front().distance;
    const bool closer = missiles.size() < missiles_before_ || nearest_now < nearest_before_;
    missiles_before_ = missiles.size();
    nearest_before_ = nearest_now;
    return closer;
  }

  // Kills are stored before they are shown; a flight cut short may have stored one per shot.
  void account(bool ended) {
    const int kills = count_of(log_ + steps_.since_last_key(), kill_text);
    tally_.ships_destroyed += kills;
    p_.fewest_kills += kills;
    p_.most_kills += ended ? kills : std::max(kills, shots_);
    if (destroyed_) {
      ++p_.fewest_deaths;
      ++p_.most_deaths;
      p_.has_ship = {false};
    } else if (!ended && risky_) {
      ++p_.most_deaths;
    }
  }

  call_steps& steps_;
  const game_dir& dir_;
  player_expectation& p_;
  bool voyages_;
  flight_tally& tally_;
  std::string log_;  // what the node sent before the last key, from the take-off on
  int shots_ = 0;
  bool risky_ = false;  // between the stars, where the computer ships fight
  bool destroyed_ = false;
  bool news_ = false;          // after the loss, Central Command came
  std::string last_search_;    // what the last search for enemies showed
  std::string last_laser_;     // and the answer to the last laser fired after it
  std::string missiles_seen_;  // the missiles each search for enemies showed, a line a search
  std::size_t missiles_before_ = SIZE_MAX;  // how many the last search showed
  double nearest_before_ = 0.0;             // and how far away the nearest was
};

template <game_record R>
std::optional<R> record_in(const std::string& bytes, std::size_t index) {
  if ((index + 1) * R::size > bytes.size()) return std::nullopt;
  return decode_at<R>(bytes, index * R::size);
}

// The galaxy files a ship's place is read against.
struct charts {
  std::string systems;
  std::string stars;  // without the header
};

// Inside a system at the place its star has in the galaxy: a ship stored between the two frames.
bool between_frames(const ship_record& s, const charts& c) {
  const auto star = record_in<star_position>(c.stars, static_cast<std::size_t>(s.system));
  return star && star->x == s.x && star->y == s.y;
}

// A living ship is in one place: in orbit exactly where its planet is, or in flight with no
// planet, inside a system or between the stars; and it is its own player's.
std::string misplaced(const ship_record& s, int slot, const charts& c) {
  if (s.hull_points < 0 || s.hull_points > 100 * std::max<int>(s.hulls, 0)) {
    return "hull points " + std::to_string(s.hull_points) + " for " + std::to_string(s.hulls) +
           " hulls";
  }
  if (s.hull_points == 0) return "";
  if (s.owner != slot || s.free != 0) return "owner " + std::to_string(s.owner);
  if (s.x < 0 || s.x >= 100000 || s.y < 0 || s.y >= 100000) return "outside the galaxy";
  if (s.planet == not_orbiting && s.system == interstellar) return "";
  if (s.planet == not_orbiting) {
    if (s.system < 0 || s.system >= star_count) return "no frame";
    return between_frames(s, c) ? "in its system at the star's place in the galaxy" : "";
  }
  const auto system = s.system >= 0
                          ? record_in<star_system>(c.systems, static_cast<std::size_t>(s.system))
                          : std::nullopt;
  if (!system || s.planet < 0 || s.planet >= planets_per_system) return "orbits no planet";
  const planet_entry& at = system->planets[static_cast<std::size_t>(s.planet)];
  if (at.exists == 0 || at.x != s.x || at.y != s.y) return "not where its planet is";
  return "";
}

}  // namespace

bool ship_in_orbit(const game_dir& dir, const std::string& user) {
  const int slot = slot_of(dir, user);
  const std::optional<roster_record> stored = slot < 0 ? std::nullopt : read_roster(dir, slot);
  return stored && orbiting(stored->ship);
}

bool fly(call_steps& steps, const game_dir& dir, player_expectation& p, bool voyages,
         flight_tally& tally) {
  return flight(steps, dir, p, voyages, tally).run();
}

std::vector<std::string> check_flights(const game_dir& dir,
                                       const std::vector<player_expectation>& players) {
  std::vector<std::string> found;
  const std::string roster = read_bytes(dir, "VLRoster.DAT");
  const std::string stars = read_bytes(dir, "VLStars.DAT");
  const charts c{read_bytes(dir, "VLPlanet.DAT"),
                 stars.size() > stars_header::size ? stars.substr(stars_header::size) : ""};
  for (const player_expectation& p : players) {
    const int slot = slot_of(dir, p.who.user);
    const auto r =
        slot < 0 ? std::nullopt : record_in<roster_record>(roster, static_cast<std::size_t>(slot));
    if (!r) continue;
    const std::string where = misplaced(r->ship, slot, c);
    if (!where.empty()) {
      found.push_back(p.who.user + "'s ship is not in one place of its own: " + where);
    }
    if (r->kills < p.fewest_kills || r->kills > p.most_kills || r->deaths < p.fewest_deaths ||
        r->deaths > p.most_deaths) {
      char text[160];
      std::snprintf(text, sizeof text, "%s has %d kills and %d deaths, the run saw %d-%d and %d-%d",
                    p.who.user.c_str(), r->kills, r->deaths, p.fewest_kills, p.most_kills,
                    p.fewest_deaths, p.most_deaths);
      found.emplace_back(text);
    }
  }
  return found;
}

}  // namespace e2e::multinode
