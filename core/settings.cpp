/*
 * Creates the settings on the first call and returns that same object afterwards.
 */
#include "core/settings.h"

game_settings& settings() {
  static game_settings process_settings;
  return process_settings;
}
