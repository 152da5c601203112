#include "core/settings.h"

game_settings& settings() {
  static game_settings instance;
  return instance;
}
