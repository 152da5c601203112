/*
 * Lets code written against page_window print listings and measure distance and bearing without
 * naming flight's own functions; it adds no fields, so what is on the page lives in flight's
 * display state.
 */
#pragma once

#include "colonies/page_window.h"

// The colony views' page window over flight mode's display and geometry.
class flight_page_window final : public page_window {
 public:
  void clear_command_row() override;
  void begin(int kind) override;
  void line(const char* text) override;
  void fill() override;
  void end() override;
  void finish() override;
  void prompt_next_page() override;
  void no_bases() override;
  std::int32_t distance(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                        std::int32_t y2) const override;
  int bearing(std::int32_t target_x, std::int32_t target_y, std::int32_t origin_x,
              std::int32_t origin_y) const override;
};
