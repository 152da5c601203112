#include "core/angles.h"

#include <gtest/gtest.h>

#include <array>

namespace {

struct tables {
  std::array<std::int32_t, degree_table_size> sine{};
  std::array<std::int32_t, degree_table_size> cosine{};
  std::array<std::int32_t, arcsine_table_size> arcsine{};
};

tables computed() {
  tables t;
  compute_angle_tables(t.sine, t.cosine, t.arcsine);
  return t;
}

TEST(angles, entries_truncate_toward_zero) {
  const tables t = computed();
  struct entry {
    const char* table;
    std::int32_t actual;
    std::int32_t expected;
  };
  const entry entries[] = {
      {"sine[0]", t.sine[0], 0},
      {"cosine[0]", t.cosine[0], 100},
      {"sine[30]", t.sine[30], 49},
      {"sine[45]", t.sine[45], 70},
      {"sine[90]", t.sine[90], 99},
      {"cosine[90]", t.cosine[90], 0},
      {"cosine[180]", t.cosine[180], -99},
      {"sine[270]", t.sine[270], -99},
      {"sine[359]", t.sine[359], -1},
      {"arcsine[0]", t.arcsine[0], -157},
      {"arcsine[1000]", t.arcsine[1000], 0},
      {"arcsine[1500]", t.arcsine[1500], 52},
      {"arcsine[2000]", t.arcsine[2000], 157},
  };
  for (const entry& e : entries) EXPECT_EQ(e.actual, e.expected) << e.table;
}

TEST(angles, file_layout_is_three_little_endian_tables) {
  const tables t = computed();
  std::array<std::uint8_t, angle_file_size> bytes{};
  encode_angle_tables(t.sine, t.cosine, t.arcsine, bytes);
  ASSERT_EQ(bytes.size(), 1440u + 1440u + 8004u);
  // sine[30] = 49 at offset 120, cosine[180] = -99 at 1440 + 720, arcsine[0] = -157 at 2880.
  EXPECT_EQ((std::array<int, 4>{bytes[120], bytes[121], bytes[122], bytes[123]}),
            (std::array<int, 4>{49, 0, 0, 0}));
  EXPECT_EQ((std::array<int, 4>{bytes[2160], bytes[2161], bytes[2162], bytes[2163]}),
            (std::array<int, 4>{0x9d, 0xff, 0xff, 0xff}));
  EXPECT_EQ((std::array<int, 4>{bytes[2880], bytes[2881], bytes[2882], bytes[2883]}),
            (std::array<int, 4>{0x63, 0xff, 0xff, 0xff}));
  EXPECT_EQ(bytes[angle_file_size - 4], 157);

  tables read;
  decode_angle_tables(bytes, read.sine, read.cosine, read.arcsine);
  EXPECT_EQ(read.sine, t.sine);
  EXPECT_EQ(read.cosine, t.cosine);
  EXPECT_EQ(read.arcsine, t.arcsine);
}

}  // namespace
