#pragma once

#include <cstdint>

#include "core/records.h"

// What the planet survey and the colony list need of flight mode: its page window and its
// geometry. Flight mode implements it over its display; tests record what is shown.
class page_window {
 public:
  virtual ~page_window() = default;

  // Clears flight mode's command row, where the page prompts go.
  virtual void clear_command_row() = 0;
  // Starts a page of the given kind in the window.
  virtual void begin(int kind) = 0;
  // The next line of the page.
  virtual void line(const char* text) = 0;
  // Blanks the rest of the page.
  virtual void fill() = 0;
  // Closes the page (the map comes back, or the page stays while popups are sticky).
  virtual void end() = 0;
  // After the last page: the prompt for one more Enter, or end while popups are sticky.
  virtual void finish() = 0;
  // More pages follow: the prompt after which the next Enter shows the next page.
  virtual void prompt_next_page() = 0;
  // The flight error popup saying the Captain has no bases.
  virtual void no_bases() = 0;

  // Flight mode's distance and compass heading between two points of one frame.
  virtual std::int32_t distance(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                std::int32_t y2) const = 0;
  virtual int bearing(std::int32_t target_x, std::int32_t target_y, std::int32_t origin_x,
                      std::int32_t origin_y) const = 0;
};
