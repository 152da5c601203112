/*
 * Keeps a square map of cells centred on the player's ship, one cell being 100 coordinate units
 * wide, and sends the terminal only what changed. rebuild_map composes the wanted picture in the
 * display's built map and gives each visible object a letter; draw_map_changes then compares it
 * with the drawn map, the record of what was last sent, and updates that record as it goes. The
 * letter table outlives a rebuild, so an object keeps its letter for as long as it stays in the
 * window.
 */
#include <cstddef>
#include <cstdint>

#include "core/game_state.h"
#include "door/door.h"
#include "flight/display.h"
#include "flight/display_parts.h"
#include "flight/flight_state.h"
#include "flight/navigation.h"

namespace {

constexpr int window_column = 7;
constexpr int galaxy_cells = 1000;
constexpr map_cell empty_cell{'.', 8};
constexpr map_cell ship_cell{'#', 15};
// Indexed by object type; place falls back to 12 for a type outside 0 to 5.
constexpr std::uint8_t type_colours[] = {0, 5, 12, 9, 10, 12};

enum object_kind : std::int16_t { kind_ship = 1, kind_star = 3, kind_planet = 4 };

// The coordinates whose cells (coordinate / 100, truncated toward zero) run from first to last,
// so that the thousand stars are told in or out of the window without a division each.
struct coordinate_span {
  // Truncation makes cell 0 twice as wide as the others, running from -99 to 99. So first = 0
  // gives low = -99 and first = 3 gives 300, while last = 3 gives high = 399 and last = -2 gives
  // -200.
  std::int64_t low;
  std::int64_t high;
  coordinate_span(int first, int last)
      : low(std::int64_t{100} * first - (first > 0 ? 0 : 99)),
        high(std::int64_t{100} * last + (last >= 0 ? 99 : 0)) {}
  bool holds(std::int32_t coordinate) const { return coordinate >= low && coordinate <= high; }
};

// The cells on view, from the top left one at (x0, y0). holds takes cell numbers and shows takes
// raw coordinates; mixing them up would be wrong by a factor of 100.
struct window {
  int x0;
  int y0;
  coordinate_span xs;
  coordinate_span ys;
  window(int cell_x0, int cell_y0)
      : x0(cell_x0),
        y0(cell_y0),
        xs(cell_x0, cell_x0 + map_size - 1),
        ys(cell_y0, cell_y0 + map_size - 1) {}
  bool holds(int cell_x, int cell_y) const {
    return cell_x >= x0 && cell_x < x0 + map_size && cell_y >= y0 && cell_y < y0 + map_size;
  }
  bool shows(std::int32_t x, std::int32_t y) const { return xs.holds(x) && ys.holds(y); }
};

map_cell& cell_at(tactical_map& map, int column, int row) {
  return map[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

bool inside_frame(int cell) { return cell >= 0 && cell < galaxy_cells; }

// Finds the object's entry, or claims the first free one, type 0 marking an entry as free. The
// whole table is searched for a match before anything is claimed, since a free entry may lie ahead
// of the object's own and would give it a second letter. Returns null when every letter is taken,
// and the object is then left off the map.
letter_entry* letter_for(display_state& d, std::int16_t type, std::int16_t id, std::int32_t uid) {
  for (letter_entry& entry : d.letters) {
    if (entry.type == type && entry.id == id && entry.uid == uid) return &entry;
  }
  for (letter_entry& entry : d.letters) {
    if (entry.type == 0) {
      entry = {type, id, uid, 0, 0, 0};
      return &entry;
    }
  }
  return nullptr;
}

// Puts the object's letter in its cell; only for a cell the window holds.
void place(display_state& d, const window& w, std::int16_t type, std::int16_t id, std::int32_t uid,
           int cell_x, int cell_y) {
  letter_entry* entry = letter_for(d, type, id, uid);
  if (entry == nullptr) return;
  entry->cell_x = static_cast<std::int16_t>(cell_x);
  entry->cell_y = static_cast<std::int16_t>(cell_y);
  entry->seen = 1;
  // The position in the table is the letter: entry 0 shows as 'a', entry 2 as 'c'. Moving an entry
  // would therefore rename its object.
  const auto index = entry - d.letters.data();
  const std::uint8_t colour = type >= 0 && type <= 5 ? type_colours[type] : 12;
  cell_at(d.built, cell_x - w.x0, cell_y - w.y0) = {static_cast<char>('a' + index), colour};
}

// Places an object standing at (x, y) when the window shows its cell.
void place_if_shown(display_state& d, const window& w, std::int16_t type, std::int16_t id,
                    std::int32_t uid, std::int32_t x, std::int32_t y) {
  if (w.shows(x, y)) place(d, w, type, id, uid, x / 100, y / 100);
}

void place_stars(display_state& d, const window& w) {
  const auto& stars = game().stars;
  for (int star = 0; star < star_count; ++star) {
    const star_position& at = stars[static_cast<std::size_t>(star)];
    place_if_shown(d, w, kind_star, static_cast<std::int16_t>(star), 0, at.x, at.y);
  }
}

// Inside a system the star stands at the fixed centre and carries the system's number as its id,
// the same id place_stars uses for it.
void place_system(display_state& d, const window& w, std::int16_t system) {
  place_if_shown(d, w, kind_star, system, 0, star_centre, star_centre);
  const star_system& loaded = game().system;
  for (int planet = 0; planet < planets_per_system; ++planet) {
    const planet_entry& p = loaded.planets[static_cast<std::size_t>(planet)];
    if (p.exists != 0) {
      place_if_shown(d, w, kind_planet, static_cast<std::int16_t>(planet), 0, p.x, p.y);
    }
  }
}

// Objects in other systems are passed over because their coordinates belong to another frame. The
// player's own slot is skipped so that it uses up no letter.
void place_flight_objects(const flight_state& f, display_state& d, const window& w,
                          std::int16_t system) {
  for (int slot = 0; slot < flight_object_count; ++slot) {
    const space_object& o = f.objects[static_cast<std::size_t>(slot)];
    if (o.free != 0 || slot == f.own_slot || o.system != system) continue;
    place_if_shown(d, w, o.object_type, o.owner, o.object_uid, o.x, o.y);
  }
}

// Cells beyond the 0 to 999 frame become spaces instead of dots, which shows the edge when the
// ship is near it.
void blank_map(display_state& d, const window& w) {
  for (int row = 0; row < map_size; ++row) {
    const bool row_shown = inside_frame(w.y0 + row);
    for (int column = 0; column < map_size; ++column) {
      const bool shown = row_shown && inside_frame(w.x0 + column);
      cell_at(d.built, column, row) = shown ? empty_cell : map_cell{' ', 8};
    }
  }
}

// Tests the cell each object had at the last rebuild against the new window. It has to run before
// anything is placed, so that the letters it frees can go to newcomers and the seen marks start
// from zero.
void drop_letters_outside(display_state& d, const window& w) {
  for (letter_entry& entry : d.letters) {
    entry.seen = 0;
    if (!w.holds(entry.cell_x, entry.cell_y)) entry = {};
  }
}

// An entry still unmarked after all placing belongs to an object that is gone or has left the
// window, even if its old cell is still in view.
void drop_unseen_letters(display_state& d) {
  for (letter_entry& entry : d.letters) {
    if (entry.seen == 0) entry = {};
  }
}

// One run of changed cells from first to last on a row, colour codes only where they change.
void send_run(display_state& d, int row, int first, int last) {
  // A cell takes two screen columns, its glyph and a space, and screen rows count from 1: cell
  // column 3 on row 0 goes to screen column 13, row 1.
  move_cursor(window_column + 2 * first, row + 1);
  // No cell has colour -1, so the first one of a run sends its colour code.
  int colour = -1;
  for (int column = first; column <= last; ++column) {
    const map_cell& wanted = cell_at(d.built, column, row);
    if (wanted.colour != colour) {
      colour = wanted.colour;
      door_printf("%s", colour_code(colour));
    }
    door_putc(static_cast<unsigned char>(wanted.glyph));
    if (column != last) door_putc(' ');
    // Recording the cell as drawn here is what keeps it from being sent again next time.
    cell_at(d.drawn, column, row) = wanted;
  }
}

bool cell_changed(display_state& d, int column, int row) {
  return !(cell_at(d.built, column, row) == cell_at(d.drawn, column, row));
}

}  // namespace

void rebuild_map() {
  flight_state& f = flight();
  display_state& d = f.display;
  const space_object& ship = own_object();
  const window w{ship.x / 100 - map_centre, ship.y / 100 - map_centre};
  blank_map(d, w);
  drop_letters_outside(d, w);
  if (ship.system == no_system) {
    place_stars(d, w);
  } else {
    place_system(d, w, ship.system);
  }
  place_flight_objects(f, d, w, ship.system);
  drop_unseen_letters(d);
  // The ship goes in last, so that no object sharing its cell can cover it.
  cell_at(d.built, map_centre, map_centre) = ship_cell;
}

void reset_drawn_map() {
  tactical_map& drawn = flight().display.drawn;
  for (auto& row : drawn) row.fill(empty_cell);
  cell_at(drawn, map_centre, map_centre) = ship_cell;
}

// Neighbouring changed cells go out as one run, which saves cursor moves: changes in columns 2, 3
// and 7 give the runs 2 to 3 and 7 to 7.
void draw_map_changes() {
  display_state& d = flight().display;
  for (int row = 0; row < map_size; ++row) {
    if (d.built[static_cast<std::size_t>(row)] == d.drawn[static_cast<std::size_t>(row)]) continue;
    int column = 0;
    while (column < map_size) {
      if (!cell_changed(d, column, row)) {
        ++column;
        continue;
      }
      int last = column;
      while (last + 1 < map_size && cell_changed(d, last + 1, row)) ++last;
      send_run(d, row, column, last);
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
