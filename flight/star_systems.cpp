/*
 * Controls which star system is loaded in the shared game state. Movement in another system
 * replaces that record, so the player's own has to be brought back afterwards. When the context
 * carries system_records, a system already read comes from memory; otherwise it is loaded again.
 */
#include "flight/star_systems.h"

#include "core/data_files.h"
#include "core/game_state.h"
#include "flight/movement_events.h"

bool in_star_system(const space_object& object) {
  return object.system >= 0 && object.system < star_count;
}

void system_records::use(int system) {
  game_state& g = game();
  if (g.system.number == system) return;
  std::int16_t& at = where_[static_cast<std::size_t>(system)];
  if (at == not_read) {
    load_system(system);
    // Taken before the push, so the old size is the new copy's index.
    at = static_cast<std::int16_t>(read_.size());
    read_.push_back(g.system);
    return;
  }
  g.system = read_[static_cast<std::size_t>(at)];
}

void use_system(int system) {
  if (game().system.number != system) load_system(system);
}

void use_system(const movement_context& context, int system) {
  if (context.systems == nullptr) {
    use_system(system);
  } else {
    context.systems->use(system);
  }
}

void restore_player_system(const movement_context& context) {
  if (context.own_slot < 0) return;
  const space_object& own = context.objects[static_cast<std::size_t>(context.own_slot)];
  if (in_star_system(own)) use_system(context, own.system);
}

void mark_explored(const movement_context& context, int system) {
  roster_record& roster = game().roster;
  roster.explored[static_cast<std::size_t>(system)] = 1;
  // Brings the ship's part of the record up to date from the object table before it is stored.
  static_cast<space_object&>(roster.ship) =
      context.objects[static_cast<std::size_t>(context.own_slot)];
  store_roster();
  context.events->share_explored();
}
