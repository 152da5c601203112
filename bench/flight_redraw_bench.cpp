// Bytes the flight display sends per world tick while a ship crosses a star system with other
// ships moving on the map, beside the bytes ncurses sends to bring a terminal from the same
// screen to the same next screen. Both are counted in one run; the ratio is what matters.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench/flight_bench_session.h"
#include "bench/goal.h"
#include "bench/terminal_cells.h"
#include "core/angles.h"
#include "core/game_state.h"
#include "door/testing/fake_clock.h"
#include "door/testing/fake_connection.h"
#include "flight/display.h"
#include "flight/flight_clock.h"
#include "flight/flight_state.h"
#include "flight/world_tick.h"
#include "tests/support/scratch_dir.h"
// Last, since its macros would rename the door's functions.
#include <curses.h>

namespace {

constexpr int tick_count = 60;
constexpr int other_ships = 3;

// ncurses on a pipe: each frame sets every cell and refreshes; the pipe is drained after it.
class ncurses_replay {
 public:
  ncurses_replay() {
    if (pipe(fds_) != 0) return;
    fcntl(fds_[0], F_SETFL, O_NONBLOCK);
    out_ = fdopen(fds_[1], "w");
    in_ = std::fopen("/dev/null", "r");
    screen_ = newterm("ansi", out_, in_);
    set_term(screen_);
    start_color();
    for (short colour = 0; colour < 8; ++colour) init_pair(colour + 1, colour, COLOR_BLACK);
    leaveok(stdscr, TRUE);
  }
  ~ncurses_replay() {
    endwin();
    delscreen(screen_);
    std::fclose(out_);
    std::fclose(in_);
    close(fds_[0]);
  }
  ncurses_replay(const ncurses_replay&) = delete;
  ncurses_replay& operator=(const ncurses_replay&) = delete;

  long draw(const terminal_cells::grid& cells) {
    for (int row = 0; row < terminal_cells::rows; ++row) {
      for (int column = 0; column < terminal_cells::columns; ++column) {
        const terminal_cell& c = cells[row][column];
        chtype look = COLOR_PAIR(c.colour + 1);
        if (c.bold) look |= A_BOLD;
        if (c.blink) look |= A_BLINK;
        mvaddch(row, column, c.glyph | look);
      }
    }
    refresh();
    std::fflush(out_);
    return drain();
  }

 private:
  long drain() {
    long total = 0;
    char buffer[4096];
    for (ssize_t got; (got = read(fds_[0], buffer, sizeof buffer)) > 0;) total += got;
    return total;
  }

  int fds_[2] = {-1, -1};
  std::FILE* out_ = nullptr;
  std::FILE* in_ = nullptr;
  SCREEN* screen_ = nullptr;
};

std::string dotted_frame() {
  std::string frame;
  for (int row = 0; row < 24; ++row) {
    std::string line(79, ' ');
    if (row >= 1 && row <= 19) line.replace(7, 37, ". . . . . . . . . . . . . . . . . . .");
    if (row == 10) line[25] = '#';
    if (row == 21) line.replace(44, 2, "> ");
    frame += line;
    if (row != 23) frame += "\r\n";
  }
  return frame;
}

// A ship entering system 0 from the west with four planets, and three ships crossing it; the
// movement step of every world tick carries them on.
void set_up_flight() {
  for (const char* name : {"flight-r.clr", "flight-s.clr"}) write_file(name, dotted_frame());
  game_state& g = game();
  compute_angle_tables(g.angles);
  std::strcpy(g.index[0].ship_name, "Enterprise");
  g.system.number = 0;
  for (int planet = 0; planet < 4; ++planet) {
    planet_entry& p = g.system.planets[static_cast<std::size_t>(planet)];
    p.exists = 1;
    p.x = 44000 + planet * 4000;
    p.y = 49500 + (planet % 2) * 700;
  }
  ship_record& ship = g.roster.ship;
  ship.x = 40000;
  ship.y = 50000;
  ship.system = 0;
  ship.planet = no_planet;
  ship.course = 90;
  ship.heading = 90;
  ship.speed = 250;
  ship.target_speed = 250;
  ship.fuel = 500000;
  ship.fuel_tanks = 2;
  ship.hulls = 3;
  ship.hull_points = 300;
  ship.torpedo_tubes = {0, 255, 255, 255};
  ship.missile_launchers = {0, 255, 255};
  flight_state& f = flight();
  f.own_slot = 0;
  own_object() = static_cast<const space_object&>(ship);
  for (int i = 1; i <= other_ships; ++i) {
    space_object& o = f.objects[static_cast<std::size_t>(i)];
    o = own_object();
    o.owner = static_cast<std::int16_t>(100 + i);
    o.object_uid = i;
    o.x = 40000 + i * 300;
    o.y = 49000 + i * 400;
    o.course = static_cast<std::int16_t>(60 + 30 * i);
    o.heading = o.course;
    o.speed = 150 + 50 * i;
    o.target_speed = o.speed;
  }
  restamp_objects();
}

void flight_redraw(benchmark::State& state) {
  for (auto _ : state) {
    flight_bench_session session;
    fake_connection& line = session.line;
    set_graphics_mode(2);
    set_up_flight();

    terminal_cells screen;
    ncurses_replay curses;
    full_redraw();
    screen.feed(line.take_sent());
    curses.draw(screen.cells());

    long ours = 0;
    long theirs = 0;
    for (int tick = 0; tick < tick_count; ++tick) {
      session.time.clock.advance(10 * 1000);
      world_tick();
      const std::string sent = line.take_sent();
      ours += static_cast<long>(sent.size());
      screen.feed(sent);
      theirs += curses.draw(screen.cells());
    }
    // Everything stops; then nothing moves and no flight time is due: the star date alone
    // changes.
    for (space_object& object : flight().objects) {
      object.speed = 0;
      object.target_speed = 0;
    }
    world_tick();
    screen.feed(line.take_sent());
    curses.draw(screen.cells());
    session.time.clock.advance(4 * 60 * 1000);
    reset_flight_timers();
    world_tick();
    const std::string clock_only = line.take_sent();
    screen.feed(clock_only);
    const long theirs_clock_only = curses.draw(screen.cells());

    state.counters["ours_per_tick"] = static_cast<double>(ours) / tick_count;
    state.counters["ncurses_per_tick"] = static_cast<double>(theirs) / tick_count;
    state.counters["ours_to_ncurses"] = static_cast<double>(ours) / static_cast<double>(theirs);
    state.counters["ours_clock_only_tick"] = static_cast<double>(clock_only.size());
    state.counters["ncurses_clock_only_tick"] = static_cast<double>(theirs_clock_only);
    bench_goals::check("flight redraw bytes vs ncurses", static_cast<double>(ours),
                       static_cast<double>(theirs), 1.0);
    bench_goals::check("star-date-only tick bytes vs ncurses",
                       static_cast<double>(clock_only.size()),
                       static_cast<double>(theirs_clock_only), 1.0);
  }
}
BENCHMARK(flight_redraw)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

VL_BENCHMARK_MAIN_WITH_GOALS()
