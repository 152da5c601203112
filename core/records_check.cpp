/*
 * Decides in two stages whether raw bytes can be a given record. A scan first walks the undecoded
 * bytes along the record's layout and tests texts and amounts; when it finds nothing, the bytes
 * are decoded and the value_fault overload for that type tests the number ranges. Each stage gives
 * a fixed text or nullptr, so the caller has nothing to free. The angle tables have no such ranges
 * and are compared with freshly computed ones.
 */
#include "core/records_check.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/angles.h"
#include "core/vocabulary.h"

namespace {

constexpr const char* bad_text = "a name or text does not end inside its field or is not printable";
constexpr const char* bad_amount = "an amount is not a finite number";

// Walks the raw bytes of a record in its layout's order, checking what the decoded record no
// longer shows: a decoded text always ends in its field, whatever the bytes held.
struct field_scan {
  // The operators look at the argument's type, not its value, and must advance at by that type's
  // width on disk; a wrong step would shift the check of every later field.
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
  const char* fault = nullptr;

  void operator()(const std::uint8_t& /*value*/) { at += 1; }
  void operator()(const std::int16_t& /*value*/) { at += 2; }
  void operator()(const std::int32_t& /*value*/) { at += 4; }
  void operator()(const double& /*value*/) {
    byte_reader in(bytes.subspan(at, 8));
    if (!std::isfinite(in.f64())) note(bad_amount);
    at += 8;
  }
  // Chosen over the general array overload below for a char array. The macros, an array of five
  // char arrays, go through that overload first and arrive here as five texts of 512 bytes.
  template <std::size_t N>
  void operator()(const char (&/*text*/)[N]) {
    const auto field = bytes.subspan(at, N);
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    // Looks no further than the first zero, so leftover bytes behind a text are accepted, as are
    // characters from 128 up.
    const bool printable =
        std::all_of(field.begin(), end, [](std::uint8_t c) { return c >= 32 && c != 127; });
    if (end == field.end() || !printable) note(bad_text);
    at += N;
  }
  template <class T, std::size_t N>
  void operator()(const T (&items)[N]) {
    for (const T& item : items) (*this)(item);
  }
  template <class T, std::size_t N>
  void operator()(const std::array<T, N>& items) {
    for (const T& item : items) (*this)(item);
  }
  // A nested record, such as the ship in the roster, continues from the same offset.
  template <game_record R>
  void operator()(const R& record) {
    layout(*this, record);
  }

  // The first fault found is the one reported.
  void note(const char* why) {
    if (fault == nullptr) fault = why;
  }
};

template <game_record R>
const char* field_fault(std::span<const std::uint8_t> bytes) {
  // subspan past the end is undefined, so the length must be settled before the scan. Surplus
  // bytes are not looked at.
  if (bytes.size() < R::size) return "the record is cut short";
  field_scan scan{bytes};
  // Serves just to lead the layout through the field types; its zeros are not tested.
  const R shape{};
  layout(scan, shape);
  return scan.fault;
}

bool within(int value, int low, int high) { return value >= low && value <= high; }

constexpr int colony_limit = star_count * planets_per_system;

bool names_colony_or_none(int number) { return within(number, no_colony, colony_limit - 1); }

bool names_slot(int slot, const record_place& place) {
  return within(slot, 0, place.player_slots - 1);
}

const char* value_fault(const index_entry& e, const record_place& /*place*/) {
  return within(e.team, 0, no_team) ? nullptr : "the team number is out of range";
}

const char* value_fault(const roster_record& r, const record_place& /*place*/) {
  if (r.in_use > 1 || !within(r.graphics_mode, 0, 2)) return "a setting is out of range";
  if (!std::all_of(r.colonies.begin(), r.colonies.end(), names_colony_or_none)) {
    return "a colony number is out of range";
  }
  // The upper bounds include the markers, since a ship may be at no star or planet.
  if (!within(r.ship.system, 0, no_system) || !within(r.ship.planet, 0, no_planet)) {
    return "the ship's star or planet is out of range";
  }
  return nullptr;
}

const char* value_fault(const colony_record& c, const record_place& place) {
  // A colony must lie on a real planet, so the markers 1000 and 8 are refused here, unlike for a
  // ship.
  if (!within(c.system, 0, star_count - 1) || !within(c.planet, 0, planets_per_system - 1)) {
    return "its star or planet is out of range";
  }
  // The slot range depends on the configured player count: with 5 slots, owner 5 passes only if it
  // is among the reserved values.
  if (!names_slot(c.owner, place) && !within(c.owner, owner_imperial, owner_nobody)) {
    return "its owner is out of range";
  }
  if (!within(c.port_access, port_open_to_all, no_team)) return "its port access is out of range";
  return nullptr;
}

const char* value_fault(const star_system& s, const record_place& /*place*/) {
  for (const planet_entry& p : s.planets) {
    if (p.exists > 1 || !names_colony_or_none(p.colony) || !within(p.atmosphere, 0, 4)) {
      return "a planet's figures are out of range";
    }
  }
  return nullptr;
}

const char* value_fault(const team_record& t, const record_place& place) {
  // A team without a name passes whatever its member places hold.
  if (t.name[0] == '\0') return nullptr;
  const bool members = std::all_of(t.members.begin(), t.members.end(), [&](std::int16_t m) {
    return m == empty_member || names_slot(m, place);
  });
  return members ? nullptr : "a member's slot is out of range";
}

}  // namespace

template <game_record R>
const char* record_fault(std::span<const std::uint8_t> bytes, const record_place& place) {
  const char* fault = field_fault<R>(bytes);
  // The scan has to come first: decoding needs the full length and would hide a text without an
  // end.
  return fault != nullptr ? fault : value_fault(decode<R>(bytes), place);
}

// The template's body is visible in this source alone, so each record type checked elsewhere needs
// a line here, or the program will not link. A new type also needs its own value_fault.
template const char* record_fault<index_entry>(std::span<const std::uint8_t>, const record_place&);
template const char* record_fault<roster_record>(std::span<const std::uint8_t>,
                                                 const record_place&);
template const char* record_fault<colony_record>(std::span<const std::uint8_t>,
                                                 const record_place&);
template const char* record_fault<star_system>(std::span<const std::uint8_t>, const record_place&);
template const char* record_fault<team_record>(std::span<const std::uint8_t>, const record_place&);

const char* angle_tables_fault(const angle_tables& tables) {
  angle_tables expected;
  compute_angle_tables(expected);
  // One hundredth either way: a libm of another build may round the last digit differently.
  const auto near = [](std::int32_t a, std::int32_t b) { return std::abs(a - b) <= 1; };
  // Passing one end iterator is enough because both sides are the same struct, with arrays of
  // equal length.
  const bool same =
      std::equal(tables.sine.begin(), tables.sine.end(), expected.sine.begin(), near) &&
      std::equal(tables.cosine.begin(), tables.cosine.end(), expected.cosine.begin(), near) &&
      std::equal(tables.arcsine.begin(), tables.arcsine.end(), expected.arcsine.begin(), near);
  return same ? nullptr : "the tables are not the sines and arcsines they stand for";
}
