/*
 * Forwards each page_window call to the flight function that does the work, with nothing kept in
 * between. The leading :: on some calls picks the free function of the same name; without it the
 * member would call itself without end.
 */
#include "flight/flight_page_window.h"

#include "core/game_state.h"
#include "flight/commands.h"
#include "flight/display.h"
#include "flight/errors.h"
#include "flight/listing_page.h"
#include "flight/navigation.h"

void flight_page_window::clear_command_row() { ::clear_command_row(); }

void flight_page_window::begin(int kind) { page_begin(kind); }

void flight_page_window::line(const char* text) { page_line(text); }

void flight_page_window::fill() { page_fill(); }

void flight_page_window::end() { page_end(); }

void flight_page_window::finish() { finish_listing(); }

void flight_page_window::prompt_next_page() { prompt_for_enter(); }

void flight_page_window::no_bases() { show_error(flight_error::no_bases); }

std::int32_t flight_page_window::distance(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                          std::int32_t y2) const {
  return ::distance(x1, y1, x2, y2);
}

int flight_page_window::bearing(std::int32_t target_x, std::int32_t target_y, std::int32_t origin_x,
                                std::int32_t origin_y) const {
  // The angle tables come from the game state; the target goes first and the point looked from
  // second.
  return ::bearing(game().angles, target_x, target_y, origin_x, origin_y);
}
