/*
 * Turns records into their packed file bytes and back. encode and decode wrap a byte writer or
 * reader in a field_writer or field_reader and hand it to the record's layout function, which
 * passes on the fields in file order. The field object picks the conversion from the type of the
 * field and calls layout again for a nested record. Since both directions share one layout, moving
 * or retyping a field changes reading and writing alike and still round-trips, yet it no longer
 * matches existing files. layout_size takes the same path at build time to count the bytes.
 */
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "core/records.h"
#include "door/door.h"

// The byte layout of every game record, written once per record as the order of its fields;
// the same list drives encoding and decoding.

template <class R, class T>
concept record_of = std::same_as<std::remove_const_t<R>, T>;

// Tells records from plain field types by their size member alone; a number such as an int16_t has
// none, so it cannot land in the overload for nested records.
template <class R>
concept game_record = requires {
  R::size;
};

// Writes one field per call, chosen by overload. The conversion depends only on the declared type
// in the record, so widening an int16_t to an int32_t there adds two bytes to the file without any
// change here.
struct field_writer {
  byte_writer& out;
  constexpr void operator()(const std::uint8_t& value) { out.u8(value); }
  constexpr void operator()(const std::int16_t& value) { out.s16(value); }
  constexpr void operator()(const std::int32_t& value) { out.s32(value); }
  constexpr void operator()(const double& value) { out.f64(value); }
  template <std::size_t N>
  constexpr void operator()(const char (&text)[N]) {
    // A char array is text and not a list of numbers; this overload is more specialized than the
    // general array one below and wins for it. The field keeps its full width N in the file, with
    // zeros after the end of the text.
    out.text(text, N);
  }
  template <class T, std::size_t N>
  constexpr void operator()(const T (&items)[N]) {
    // Reached for arrays of arrays such as macros: char[5][512] arrives with T as char[512], and
    // each row then goes to the text overload.
    for (const T& item : items) (*this)(item);
  }
  template <class T, std::size_t N>
  constexpr void operator()(const std::array<T, N>& items) {
    for (const T& item : items) (*this)(item);
  }
  template <game_record R>
  constexpr void operator()(const R& record) {
    // The layout functions are declared further down. The call still finds them because it depends
    // on template arguments and is looked up by argument type when the template is instantiated.
    layout(*this, record);
  }
};

// The mirror of field_writer, with the same set of overloads. Its parameters are non-const
// references, so a number of another type cannot bind through a conversion, and a field type
// without an overload fails to compile.
struct field_reader {
  byte_reader& in;
  constexpr void operator()(std::uint8_t& value) { value = in.u8(); }
  constexpr void operator()(std::int16_t& value) { value = in.s16(); }
  constexpr void operator()(std::int32_t& value) { value = in.s32(); }
  constexpr void operator()(double& value) { value = in.f64(); }
  template <std::size_t N>
  constexpr void operator()(char (&text)[N]) {
    // Takes N bytes but keeps at most N - 1 characters: 32 bytes of 'x' become 31 of them and a
    // terminator, so the result can be used as a C string.
    in.text(text, N);
  }
  template <class T, std::size_t N>
  constexpr void operator()(T (&items)[N]) {
    for (T& item : items) (*this)(item);
  }
  template <class T, std::size_t N>
  constexpr void operator()(std::array<T, N>& items) {
    for (T& item : items) (*this)(item);
  }
  template <game_record R>
  constexpr void operator()(R& record) {
    layout(*this, record);
  }
};

// R is deduced as const when writing and as non-const when reading, which lets one field list
// serve both. record_of strips the const and then asks for the exact type, so a ship_record is not
// taken for its base.
template <class Io, record_of<index_header> R>
constexpr void layout(Io& io, R& r) {
  io(r.roster_created_time);
}

template <class Io, record_of<index_entry> R>
constexpr void layout(Io& io, R& r) {
  io(r.user_name);
  io(r.captain_name);
  io(r.ship_name);
  io(r.team);
}

// Shared by space_object and the ship_record it heads.
template <class Io, class R>
constexpr void space_object_fields(Io& io, R& r) {
  // Left unconstrained because R may be either of the two records. An edit to this list moves the
  // fields of both, and so also the ship inside roster_record.
  io(r.x);
  io(r.y);
  io(r.system);
  io(r.planet);
  io(r.course);
  io(r.heading);
  io(r.max_turn);
  io(r.nav_lock);
  io(r.nav_target_x);
  io(r.nav_target_y);
  io(r.nav_target_system);
  io(r.leaving_system);
  io(r.fuel);
  io(r.engine_power);
  io(r.speed);
  io(r.target_speed);
  io(r.max_warp);
  io(r.acceleration);
  io(r.object_type);
  io(r.target_uid);
  io(r.target_id);
  io(r.object_uid);
  io(r.stamp_time);
  io(r.elapsed);
  io(r.owner);
  io(r.object_count);
  io(r.free);
}

template <class Io, record_of<space_object> R>
constexpr void layout(Io& io, R& r) {
  space_object_fields(io, r);
}

template <class Io, record_of<ship_record> R>
constexpr void layout(Io& io, R& r) {
  // Has to come first: these 79 bytes are the head of the ship, and fuel_tanks follows at offset
  // 79.
  space_object_fields(io, r);
  io(r.fuel_tanks);
  io(r.torpedo_tubes);
  io(r.missile_launchers);
  io(r.reload_clock);
  io(r.fore_shield_level);
  io(r.aft_shield_level);
  io(r.shield_power);
  io(r.fore_shields);
  io(r.aft_shields);
  io(r.hull_points);
  io(r.hulls);
  io(r.torpedoes);
  io(r.missiles);
  io(r.probes);
  io(r.mercenaries);
  io(r.fighters);
  io(r.credits);
  io(r.crew_quarters);
  io(r.fighter_bays);
  io(r.barge_engaged);
  io(r.barge_planet);
  io(r.barge_hulls);
  io(r.barge_crew_quarters);
  io(r.barge_mercenaries);
  io(r.barge_fighter_bays);
  io(r.barge_fighters);
}

template <class Io, record_of<roster_record> R>
constexpr void layout(Io& io, R& r) {
  io(r.user_name);
  io(r.in_use);
  io(r.time_used_today);
  io(r.calls_today);
  io(r.graphics_mode);
  io(r.total_calls);
  io(r.menu_style);
  io(r.last_call_date);
  io(r.last_exit_time);
  io(r.last_message_read);
  io(r.deaths);
  io(r.flight_time);
  io(r.colonies);
  io(r.explored);
  io(r.bank_credits);
  io(r.kills);
  // Goes out row by row as five texts of 512 bytes, so each macro is ended and zero-filled on its
  // own.
  io(r.macros);
  io(r.ship);
}

template <class Io, record_of<stars_header> R>
constexpr void layout(Io& io, R& r) {
  io(r.galaxy_year);
  io(r.last_maintenance_time);
  io(r.colony_count);
}

template <class Io, record_of<star_position> R>
constexpr void layout(Io& io, R& r) {
  io(r.x);
  io(r.y);
}

template <class Io, record_of<planet_entry> R>
constexpr void layout(Io& io, R& r) {
  io(r.exists);
  io(r.orbit);
  io(r.x);
  io(r.y);
  io(r.rotation);
  io(r.gravity);
  io(r.atmosphere);
  io(r.temp_max);
  io(r.temp_min);
  io(r.metal_content);
  io(r.habitability);
  io(r.colony);
}

template <class Io, record_of<star_system> R>
constexpr void layout(Io& io, R& r) {
  io(r.number);
  // Each of the eight elements is itself a record and comes back through layout for planet_entry,
  // 47 bytes apart.
  io(r.planets);
}

template <class Io, record_of<colony_record> R>
constexpr void layout(Io& io, R& r) {
  io(r.owner);
  io(r.system);
  io(r.planet);
  io(r.number);
  io(r.last_update);
  io(r.metal_rating);
  io(r.habitability);
  io(r.name);
  io(r.port_access);
  // The list order is the file order, eight bytes each, from mining at offset 56 to
  // construction_share at 448. auto* becomes a pointer to const double when writing and to double
  // when reading; all entries must share that one type, so a field of another type needs its own
  // io call outside the list.
  for (auto* amount : {&r.mining,
                       &r.mining_capacity,
                       &r.refining,
                       &r.refining_capacity,
                       &r.basic_industry,
                       &r.basic_industry_capacity,
                       &r.armaments,
                       &r.armaments_capacity,
                       &r.ship_yards,
                       &r.ship_yards_capacity,
                       &r.service,
                       &r.service_capacity,
                       &r.construction,
                       &r.torpedoes,
                       &r.torpedoes_threshold,
                       &r.missiles,
                       &r.missiles_threshold,
                       &r.fighters,
                       &r.fighters_threshold,
                       &r.probes,
                       &r.probes_threshold,
                       &r.metals,
                       &r.metal_ores,
                       &r.metal_ores_threshold,
                       &r.surface_guns,
                       &r.surface_guns_threshold,
                       &r.mercenaries,
                       &r.max_troops,
                       &r.colonists,
                       &r.bureaucrats,
                       &r.housing,
                       &r.loan_left,
                       &r.surplus,
                       &r.tax_rate,
                       &r.taxes,
                       &r.draft_rate,
                       &r.living_standard,
                       &r.mining_share,
                       &r.mining_wanted,
                       &r.refining_share,
                       &r.refining_wanted,
                       &r.basic_industry_share,
                       &r.basic_industry_wanted,
                       &r.armaments_share,
                       &r.armaments_wanted,
                       &r.ship_yards_share,
                       &r.ship_yards_wanted,
                       &r.service_share,
                       &r.service_wanted,
                       &r.construction_share}) {
    io(*amount);
  }
}

template <class Io, record_of<team_record> R>
constexpr void layout(Io& io, R& r) {
  io(r.name);
  io(r.flag);
  io(r.members);
  io(r.explored);
}

template <class Io, record_of<angle_tables> R>
constexpr void layout(Io& io, R& r) {
  io(r.sine);
  io(r.cosine);
  io(r.arcsine);
}

// constexpr so that layout_size can run it during the build. The writer is passed in by reference
// and moves on, so several records can be written one after the other.
template <game_record R>
constexpr void write_record(byte_writer& out, const R& record) {
  field_writer io{out};
  layout(io, record);
}

template <game_record R>
constexpr void read_record(byte_reader& in, R& record) {
  field_reader io{in};
  layout(io, record);
}

// How many bytes the layout of R writes; checked against R::size at build time.
template <game_record R>
constexpr std::size_t layout_size() {
  // One byte is enough since only the position is wanted: the writer goes on counting after the
  // sink is full, which is how the build checks can see sizes such as 3833.
  std::array<std::uint8_t, 1> sink{};
  byte_writer out(sink);
  write_record(out, R{});
  return out.position();
}

template <game_record R>
using record_bytes = std::array<std::uint8_t, R::size>;

template <game_record R>
record_bytes<R> encode(const R& record) {
  // The buffer fits the layout exactly, as the build checks hold layout_size equal to R::size for
  // these records.
  record_bytes<R> bytes{};
  byte_writer out(bytes);
  write_record(out, record);
  return bytes;
}

// Any bytes decode to some record; missing bytes read as zeros.
template <game_record R>
R decode(std::span<const std::uint8_t> bytes) {
  // Bytes beyond the layout are left unread. Decoding and encoding again need not reproduce the
  // input, because what follows the end of a text is replaced by zeros; a second round trip
  // changes nothing more.
  R record{};
  byte_reader in(bytes);
  read_record(in, record);
  return record;
}
