#include <cstddef>
#include <cstdint>

#include "core/game_state.h"
#include "door/door.h"
#include "flight/display.h"
#include "flight/display_parts.h"
#include "flight/flight_state.h"

namespace {

constexpr int window_column = 7;
constexpr int galaxy_cells = 1000;
constexpr map_cell empty_cell{'.', 8};
constexpr map_cell ship_cell{'#', 15};
constexpr std::uint8_t type_colours[] = {0, 5, 12, 9, 10, 12};

enum object_kind : std::int16_t { kind_ship = 1, kind_star = 3, kind_planet = 4 };

struct window {
  int x0;
  int y0;
  bool holds(int cell_x, int cell_y) const {
    return cell_x >= x0 && cell_x < x0 + map_size && cell_y >= y0 && cell_y < y0 + map_size;
  }
};

map_cell& cell_at(tactical_map& map, int column, int row) {
  return map[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

bool inside_frame(int cell) { return cell >= 0 && cell < galaxy_cells; }

letter_entry* letter_for(std::int16_t type, std::int16_t id, std::int32_t uid) {
  auto& letters = flight().display.letters;
  for (letter_entry& entry : letters) {
    if (entry.type == type && entry.id == id && entry.uid == uid) return &entry;
  }
  for (letter_entry& entry : letters) {
    if (entry.type == 0) {
      entry = {type, id, uid, 0, 0, 0};
      return &entry;
    }
  }
  return nullptr;
}

void place(const window& w, std::int16_t type, std::int16_t id, std::int32_t uid, int cell_x,
           int cell_y) {
  if (!w.holds(cell_x, cell_y)) return;
  letter_entry* entry = letter_for(type, id, uid);
  if (entry == nullptr) return;
  entry->cell_x = static_cast<std::int16_t>(cell_x);
  entry->cell_y = static_cast<std::int16_t>(cell_y);
  entry->seen = 1;
  const auto index = entry - flight().display.letters.data();
  const std::uint8_t colour = type >= 0 && type <= 5 ? type_colours[type] : 12;
  cell_at(flight().display.built, cell_x - w.x0, cell_y - w.y0) = {static_cast<char>('a' + index),
                                                                   colour};
}

void place_stars(const window& w) {
  const auto& stars = game().stars;
  for (int star = 0; star < star_count; ++star) {
    const star_position& at = stars[static_cast<std::size_t>(star)];
    place(w, kind_star, static_cast<std::int16_t>(star), 0, at.x / 100, at.y / 100);
  }
}

void place_system(const window& w, std::int16_t system) {
  place(w, kind_star, system, 0, 500, 500);
  const star_system& loaded = game().system;
  for (int planet = 0; planet < planets_per_system; ++planet) {
    const planet_entry& p = loaded.planets[static_cast<std::size_t>(planet)];
    if (p.exists != 0) {
      place(w, kind_planet, static_cast<std::int16_t>(planet), 0, p.x / 100, p.y / 100);
    }
  }
}

void place_flight_objects(const window& w, std::int16_t system) {
  const flight_state& f = flight();
  for (int slot = 0; slot < flight_object_count; ++slot) {
    const space_object& o = f.objects[static_cast<std::size_t>(slot)];
    if (o.free != 0 || slot == f.own_slot || o.system != system) continue;
    place(w, o.object_type, o.owner, o.object_uid, o.x / 100, o.y / 100);
  }
}

void blank_map(const window& w) {
  for (int row = 0; row < map_size; ++row) {
    for (int column = 0; column < map_size; ++column) {
      const bool shown = inside_frame(w.x0 + column) && inside_frame(w.y0 + row);
      cell_at(flight().display.built, column, row) = shown ? empty_cell : map_cell{' ', 8};
    }
  }
}

void drop_letters_outside(const window& w) {
  for (letter_entry& entry : flight().display.letters) {
    entry.seen = 0;
    if (!w.holds(entry.cell_x, entry.cell_y)) entry = {};
  }
}

void drop_unseen_letters() {
  for (letter_entry& entry : flight().display.letters) {
    if (entry.seen == 0) entry = {};
  }
}

// One run of changed cells from first to last on a row, colour codes only where they change.
void send_run(int row, int first, int last) {
  display_state& d = flight().display;
  move_cursor(window_column + 2 * first, row + 1);
  int colour = -1;
  for (int column = first; column <= last; ++column) {
    const map_cell& wanted = cell_at(d.built, column, row);
    if (wanted.colour != colour) {
      colour = wanted.colour;
      door_printf("%s", colour_code(colour));
    }
    door_putc(static_cast<unsigned char>(wanted.glyph));
    if (column != last) door_putc(' ');
    cell_at(d.drawn, column, row) = wanted;
  }
}

bool cell_changed(int column, int row) {
  display_state& d = flight().display;
  return !(cell_at(d.built, column, row) == cell_at(d.drawn, column, row));
}

}  // namespace

void rebuild_map() {
  const space_object& ship = own_object();
  const window w{ship.x / 100 - map_centre, ship.y / 100 - map_centre};
  blank_map(w);
  drop_letters_outside(w);
  if (ship.system == no_system) {
    place_stars(w);
  } else {
    place_system(w, ship.system);
  }
  place_flight_objects(w, ship.system);
  drop_unseen_letters();
  cell_at(flight().display.built, map_centre, map_centre) = ship_cell;
}

void reset_drawn_map() {
  tactical_map& drawn = flight().display.drawn;
  for (auto& row : drawn) row.fill(empty_cell);
  cell_at(drawn, map_centre, map_centre) = ship_cell;
}

void draw_map_changes() {
  for (int row = 0; row < map_size; ++row) {
    int column = 0;
    while (column < map_size) {
      if (!cell_changed(column, row)) {
        ++column;
        continue;
      }
      int last = column;
      while (last + 1 < map_size && cell_changed(last + 1, row)) ++last;
      send_run(row, column, last);
      column = last + 1;
    }
  }
}

void restore_map() {
  door_printf("%s", colour_code(8));
  for (int row = 1; row <= window_rows; ++row) {
    move_cursor(window_column, row);
    door_printf(". . . . . . . . . . . . . . . . . . .");
  }
  reset_drawn_map();
  rebuild_map();
  flight().popups.page_kind = 0;
  draw_changes();
}
