/*
 * Pins the file layout of the records to offsets written out by hand. Each layout test fills a
 * record through the helpers, giving a field the value whose bytes equal its expected offsets, and
 * expected_bytes builds the same image without using the codec. expect_golden then compares the
 * two and sends the image through decode and encode. Because the offsets are literals and not
 * derived from the layout functions, two swapped fields of equal width show up here, although the
 * total size would still be right. The last two tests cover text endings and input that is too
 * short.
 */
#include "core/records.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <utility>
#include <vector>

#include "core/records_codec.h"

namespace {

// Each field is filled with the bytes that equal their own file offsets (mod 256), and text
// fields with letters, so an encoding shows at once which field landed where.
struct text_range {
  std::size_t offset;
  std::size_t width;
};

// Depends on the offset in the record, not in the text, so neighbouring fields start differently:
// the field at 0 begins with 'A', the one at 32 with 'G', as 32 % 26 is 6.
char letter(std::size_t at) { return static_cast<char>('A' + at % 26); }

std::uint64_t pattern(std::size_t at, int width) {
  std::uint64_t value = 0;
  // Runs from the highest byte down, so the lowest offset ends up in the lowest byte, as in a
  // little-endian file. For at = 2 and width = 2 it takes 3, then 2, and gives 0x0302.
  for (int i = width - 1; i >= 0; --i)
    value = value << 8 | ((at + static_cast<std::size_t>(i)) & 0xff);
  return value;
}
std::uint8_t p8(std::size_t at) { return static_cast<std::uint8_t>(pattern(at, 1)); }
// The cast wraps into the signed range, so some fields are negative: offset 254 gives 0xfffe,
// which is -2. Sign handling is thus tested as well.
std::int16_t p16(std::size_t at) { return static_cast<std::int16_t>(pattern(at, 2)); }
std::int32_t p32(std::size_t at) { return static_cast<std::int32_t>(pattern(at, 4)); }
double pf64(std::size_t at) { return std::bit_cast<double>(pattern(at, 8)); }
template <std::size_t N>
void ptext(char (&text)[N], std::size_t at) {
  // Fills the field up to its last byte, which must stay zero; without a terminator there the
  // encoder would have no room to end the text and the image would differ.
  for (std::size_t i = 0; i + 1 < N; ++i) text[i] = letter(at + i);
  text[N - 1] = '\0';
}
template <class T, std::size_t N>
void parray(std::array<T, N>& items, std::size_t at) {
  for (std::size_t i = 0; i < N; ++i) {
    // The element width sets the step between offsets. The last branch takes four bytes for
    // granted, so an array of doubles would need a branch of its own.
    if constexpr (sizeof(T) == 1) {
      items[i] = p8(at + i);
    } else if constexpr (sizeof(T) == 2) {
      items[i] = p16(at + 2 * i);
    } else {
      items[i] = p32(at + 4 * i);
    }
  }
}

std::vector<std::uint8_t> expected_bytes(std::size_t size, const std::vector<text_range>& texts) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = p8(i);
  // The text ranges overwrite the number pattern. They must lie inside size, since the index is
  // not checked, and a text field left out of the list shows up as a mismatch at its first byte.
  for (const text_range& text : texts) {
    for (std::size_t i = 0; i < text.width; ++i) {
      const std::size_t at = text.offset + i;
      // The last byte of a range is the terminator, matching what ptext stores.
      bytes[at] = i + 1 == text.width ? 0 : static_cast<std::uint8_t>(letter(at));
    }
  }
  return bytes;
}

template <game_record R>
void expect_golden(const R& record, const std::vector<std::uint8_t>& expected) {
  const record_bytes<R> bytes = encode(record);
  ASSERT_EQ(bytes.size(), expected.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Stops at the first difference, because a field of wrong width shifts what follows it and
    // would otherwise report hundreds of bytes.
    ASSERT_EQ(bytes[i], expected[i]) << "first wrong byte at offset " << i;
  }
  // Decoding gives the record back: encoding it again reproduces every byte.
  EXPECT_EQ(encode(decode<R>(expected)), bytes);
}

// Offsets are relative to at, so the same list serves a lone object at 0 and the head of the ship
// at 3667 inside the roster. The last field sits at 78, which makes 79 bytes.
void fill(space_object& o, std::size_t at) {
  o.x = p32(at + 0);
  o.y = p32(at + 4);
  o.system = p16(at + 8);
  o.planet = p16(at + 10);
  o.course = p16(at + 12);
  o.heading = p16(at + 14);
  o.max_turn = p16(at + 16);
  o.nav_lock = p8(at + 18);
  o.nav_target_x = p32(at + 19);
  o.nav_target_y = p32(at + 23);
  o.nav_target_system = p16(at + 27);
  o.leaving_system = p8(at + 29);
  o.fuel = p32(at + 30);
  o.engine_power = p32(at + 34);
  o.speed = p32(at + 38);
  o.target_speed = p32(at + 42);
  o.max_warp = p32(at + 46);
  o.acceleration = p32(at + 50);
  o.object_type = p16(at + 54);
  o.target_uid = p32(at + 56);
  o.target_id = p16(at + 60);
  o.object_uid = p32(at + 62);
  o.stamp_time = p32(at + 66);
  o.elapsed = p32(at + 70);
  o.owner = p16(at + 74);
  o.object_count = p16(at + 76);
  o.free = p8(at + 78);
}

void fill(ship_record& s, std::size_t at) {
  // The cast selects the overload for the base; without it this function would call itself without
  // end.
  fill(static_cast<space_object&>(s), at);
  s.fuel_tanks = p16(at + 79);
  parray(s.torpedo_tubes, at + 81);
  parray(s.missile_launchers, at + 89);
  s.reload_clock = p32(at + 95);
  s.fore_shield_level = p32(at + 99);
  s.aft_shield_level = p32(at + 103);
  s.shield_power = p32(at + 107);
  s.fore_shields = p8(at + 111);
  s.aft_shields = p8(at + 112);
  s.hull_points = p32(at + 113);
  s.hulls = p16(at + 117);
  s.torpedoes = p16(at + 119);
  s.missiles = p16(at + 121);
  s.probes = p16(at + 123);
  s.mercenaries = p32(at + 125);
  s.fighters = p32(at + 129);
  s.credits = pf64(at + 133);
  s.crew_quarters = p16(at + 141);
  s.fighter_bays = p16(at + 143);
  s.barge_engaged = p8(at + 145);
  s.barge_planet = p16(at + 146);
  s.barge_hulls = p16(at + 148);
  s.barge_crew_quarters = p32(at + 150);
  s.barge_mercenaries = p32(at + 154);
  s.barge_fighter_bays = p32(at + 158);
  s.barge_fighters = p32(at + 162);
}

// Ends with two bytes at 45, hence 47 per planet, the stride used when a whole system is filled.
void fill(planet_entry& p, std::size_t at) {
  p.exists = p8(at + 0);
  p.orbit = p32(at + 1);
  p.x = p32(at + 5);
  p.y = p32(at + 9);
  p.rotation = p16(at + 13);
  p.gravity = pf64(at + 15);
  p.atmosphere = p16(at + 23);
  p.temp_max = p16(at + 25);
  p.temp_min = p16(at + 27);
  p.metal_content = pf64(at + 29);
  p.habitability = pf64(at + 37);
  p.colony = p16(at + 45);
}

TEST(RecordLayout, IndexEntry) {
  index_entry e;
  ptext(e.user_name, 0);
  ptext(e.captain_name, 32);
  ptext(e.ship_name, 58);
  e.team = p16(72);
  expect_golden(e, expected_bytes(74, {{0, 32}, {32, 26}, {58, 14}}));
  // The four-byte header is checked here too, built directly from its single field.
  expect_golden(index_header{p32(0)}, expected_bytes(4, {}));
}

TEST(RecordLayout, SpaceObjectAndShip) {
  space_object o;
  fill(o, 0);
  expect_golden(o, expected_bytes(79, {}));
  ship_record s;
  fill(s, 0);
  expect_golden(s, expected_bytes(166, {}));
}

TEST(RecordLayout, Roster) {
  auto r = std::make_unique<roster_record>();
  ptext(r->user_name, 0);
  r->in_use = p8(32);
  r->time_used_today = p32(33);
  r->calls_today = p16(37);
  r->graphics_mode = p16(39);
  r->total_calls = p32(41);
  r->menu_style = p8(45);
  ptext(r->last_call_date, 46);
  r->last_exit_time = p32(59);
  r->last_message_read = p32(63);
  r->deaths = p16(67);
  r->flight_time = p32(69);
  parray(r->colonies, 73);
  parray(r->explored, 97);
  r->bank_credits = pf64(1097);
  r->kills = p16(1105);
  // Lists the text fields for expected_bytes; the loop below adds the macros with the same offsets
  // it fills them at.
  std::vector<text_range> texts{{0, 32}, {46, 13}};
  for (std::size_t m = 0; m < macro_count; ++m) {
    ptext(r->macros[m], 1107 + macro_width * m);
    texts.push_back({1107 + macro_width * m, macro_width});
  }
  // The last macro starts at 1107 + 4 * 512 = 3155 and ends at 3667; the ship's 166 bytes from
  // there close the record at 3833.
  fill(r->ship, 3667);
  expect_golden(*r, expected_bytes(3833, texts));
}

TEST(RecordLayout, StarsAndSystems) {
  expect_golden(stars_header{p16(0), p32(2), p16(6)}, expected_bytes(8, {}));
  expect_golden(star_position{p32(0), p32(4)}, expected_bytes(8, {}));
  planet_entry p;
  fill(p, 0);
  expect_golden(p, expected_bytes(47, {}));
  star_system s;
  s.number = p16(0);
  // The first two bytes hold the system number. Planet 7 starts at 2 + 47 * 7 = 331 and ends at
  // 378.
  for (std::size_t i = 0; i < planets_per_system; ++i) fill(s.planets[i], 2 + 47 * i);
  expect_golden(s, expected_bytes(378, {}));
}

TEST(RecordLayout, Colony) {
  colony_record c;
  c.owner = p16(0);
  c.system = p16(2);
  c.planet = p16(4);
  c.number = p16(6);
  c.last_update = p32(8);
  c.metal_rating = pf64(12);
  c.habitability = pf64(20);
  ptext(c.name, 28);
  c.port_access = p16(54);
  // Pairs each double with its own offset, so the order of this table does not matter to the
  // result, unlike the order of the list in the codec.
  const std::pair<double colony_record::*, std::size_t> amounts[] = {
      {&colony_record::mining, 56},
      {&colony_record::mining_capacity, 64},
      {&colony_record::refining, 72},
      {&colony_record::refining_capacity, 80},
      {&colony_record::basic_industry, 88},
      {&colony_record::basic_industry_capacity, 96},
      {&colony_record::armaments, 104},
      {&colony_record::armaments_capacity, 112},
      {&colony_record::ship_yards, 120},
      {&colony_record::ship_yards_capacity, 128},
      {&colony_record::service, 136},
      {&colony_record::service_capacity, 144},
      {&colony_record::construction, 152},
      {&colony_record::torpedoes, 160},
      {&colony_record::torpedoes_threshold, 168},
      {&colony_record::missiles, 176},
      {&colony_record::missiles_threshold, 184},
      {&colony_record::fighters, 192},
      {&colony_record::fighters_threshold, 200},
      {&colony_record::probes, 208},
      {&colony_record::probes_threshold, 216},
      {&colony_record::metals, 224},
      {&colony_record::metal_ores, 232},
      {&colony_record::metal_ores_threshold, 240},
      {&colony_record::surface_guns, 248},
      {&colony_record::surface_guns_threshold, 256},
      {&colony_record::mercenaries, 264},
      {&colony_record::max_troops, 272},
      {&colony_record::colonists, 280},
      {&colony_record::bureaucrats, 288},
      {&colony_record::housing, 296},
      {&colony_record::loan_left, 304},
      {&colony_record::surplus, 312},
      {&colony_record::tax_rate, 320},
      {&colony_record::taxes, 328},
      {&colony_record::draft_rate, 336},
      {&colony_record::living_standard, 344},
      {&colony_record::mining_share, 352},
      {&colony_record::mining_wanted, 360},
      {&colony_record::refining_share, 368},
      {&colony_record::refining_wanted, 376},
      {&colony_record::basic_industry_share, 384},
      {&colony_record::basic_industry_wanted, 392},
      {&colony_record::armaments_share, 400},
      {&colony_record::armaments_wanted, 408},
      {&colony_record::ship_yards_share, 416},
      {&colony_record::ship_yards_wanted, 424},
      {&colony_record::service_share, 432},
      {&colony_record::service_wanted, 440},
      {&colony_record::construction_share, 448},
  };
  // surface_guns at 248 gets the bytes 0xf8 to 0xff, which form a NaN. Comparing decoded fields
  // with == would fail for it; comparing encoded bytes does not.
  for (const auto& [field, offset] : amounts) c.*field = pf64(offset);
  expect_golden(c, expected_bytes(456, {{28, 26}}));
}

TEST(RecordLayout, TeamAndAngles) {
  team_record t;
  ptext(t.name, 0);
  ptext(t.flag, 21);
  parray(t.members, 25);
  // The 100 members take 200 bytes from offset 25, which puts explored at 225 and the end at 1225.
  parray(t.explored, 225);
  expect_golden(t, expected_bytes(1225, {{0, 21}, {21, 4}}));
  auto a = std::make_unique<angle_tables>();
  parray(a->sine, 0);
  parray(a->cosine, 1440);
  // Both 360-entry tables take 1440 bytes, so arcsine starts at 2880, and its 2001 entries end at
  // 10884.
  parray(a->arcsine, 2880);
  expect_golden(*a, expected_bytes(10884, {}));
}

TEST(RecordText, EveryTextEndsInsideItsField) {
  // A name that fills its field to the brim in the file is cut one short.
  std::vector<std::uint8_t> bytes(index_entry::size, 'x');
  const index_entry e = decode<index_entry>(bytes);
  EXPECT_EQ(std::strlen(e.user_name), 31U);
  EXPECT_EQ(std::strlen(e.captain_name), 25U);
  EXPECT_EQ(std::strlen(e.ship_name), 13U);
  // What follows the end of a text in memory never reaches the file.
  index_entry stale;
  // Copies nine bytes, the name with its terminator and four stale letters behind it, as left over
  // when a shorter name replaces a longer one.
  std::memcpy(stale.captain_name, "Kirk\0zzzz", 9);
  const record_bytes<index_entry> encoded = encode(stale);
  EXPECT_EQ(encoded[32 + 3], 'k');
  // Covers the terminator at 36 up to 57, the last byte of captain_name; ship_name starts at 58.
  for (std::size_t i = 32 + 4; i < 58; ++i) EXPECT_EQ(encoded[i], 0) << i;
}

TEST(RecordText, MissingBytesDecodeAsZeros) {
  // Only the lower half of x is present. Its two missing bytes read as zeros, giving 0x00001234,
  // and y has no bytes at all.
  const std::vector<std::uint8_t> two_bytes{0x34, 0x12};
  const star_position p = decode<star_position>(two_bytes);
  EXPECT_EQ(p.x, 0x1234);
  EXPECT_EQ(p.y, 0);
}

}  // namespace
