#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/records.h"

// The text of the scans, searches and the star finder, built from the object table, the star
// positions and the loaded star system. Distances read in light years in interstellar space
// and in AU inside a system; headings are bearings from the observer.

// What the sensors look from and at: the object table and the player's entry in it.
struct sensor_view {
  std::span<const space_object> objects;
  int own_slot = 0;

  const space_object& own() const { return objects[static_cast<std::size_t>(own_slot)]; }
};

// Below the heading line a page holds this many results.
inline constexpr int result_line_limit = 18;
// A scan inside a system looks for contacts over the whole of it.
inline constexpr std::int32_t whole_system_radius = 1500000;

// Adds a line for each ship, missile and probe within radius of the player's ship in its frame
// (ESE leaves out the player's own), while the count stays inside the page; returns the count
// of matches, starting from the lines already written.
int list_contacts(std::vector<std::string>& lines, int written, std::int32_t radius, bool in_system,
                  bool enemies_only, const sensor_view& view);

// SCA (the system, or the stars around the ship) and SSC (the stars around the ship or its
// system's star), the heading line first.
std::vector<std::string> scan_lines(const sensor_view& view, std::int32_t radius, bool star_scan);
// SEA and ESE, the heading line first.
std::vector<std::string> search_lines(const sensor_view& view, std::int32_t radius,
                                      bool enemies_only);
// FIN: where the star lies from the ship, or from its system's star inside a system.
std::vector<std::string> find_star_lines(const space_object& ship, int star);
