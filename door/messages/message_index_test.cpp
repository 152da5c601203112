/*
 * The tests pin the byte layout of a header, the rules by which decoding drops entries, the round
 * trip of a whole index and the check for a file cut short. index_with_slots builds raw files
 * through encode_message_header, so the decoding tests rest on the layout that the first test
 * compares with literal bytes.
 */
#include "door/messages/message_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

namespace {

// The field values give nearly every byte its own value, so a swapped or shifted field shows at
// once; the negative addressee checks that the sign survives.
TEST(MessageHeader, EncodesEveryFieldLittleEndianAtItsOffset) {
  message_header header;
  header.number = 0x04030201;
  header.to = -2;
  header.from = 0x0605;
  header.sent = 0x0a090807;
  header.read = 0x0e0d0c0b;
  header.to_kind = 0x100f;
  header.from_kind = 0x1211;
  header.special = 0x1413;
  header.slot = 0x1615;
  std::uint8_t bytes[message_header_size];
  encode_message_header(header, bytes);
  // Offsets are number 0, to 4, from 6, sent 8, read 12, to_kind 16, from_kind 18, special 20 and
  // slot 22; -2 is stored as fe ff.
  const std::vector<std::uint8_t> expected = {1,  2,  3,  4,  0xfe, 0xff, 5,    6,
                                              7,  8,  9,  10, 11,   12,   13,   14,
                                              15, 16, 17, 18, 19,   20,   0x15, 0x16};
  EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + message_header_size), expected);
  const message_header back = decode_message_header(bytes);
  EXPECT_EQ(back.number, header.number);
  EXPECT_EQ(back.to, -2);
  EXPECT_EQ(back.from, header.from);
  EXPECT_EQ(back.sent, header.sent);
  EXPECT_EQ(back.read, header.read);
  EXPECT_EQ(back.to_kind, header.to_kind);
  EXPECT_EQ(back.from_kind, header.from_kind);
  EXPECT_EQ(back.special, header.special);
  EXPECT_EQ(back.slot, header.slot);
}

// An index file of max entries whose entries carry the given slots (numbered 10, 11, ...).
std::vector<std::uint8_t> index_with_slots(std::uint16_t max, const std::vector<int>& slots) {
  // The zero fill leaves entries past the given slots unused. There must be no more slots than
  // max, or the writes run past the buffer.
  std::vector<std::uint8_t> bytes(message_index_size(max), 0);
  bytes[0] = 7;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    message_header entry;
    entry.number = static_cast<std::uint32_t>(10 + i);
    entry.slot = static_cast<std::uint16_t>(slots[i]);
    // Entry i starts at 4 + 24 * i, so the third one is at byte 52.
    encode_message_header(entry, bytes.data() + message_index_prefix + i * message_header_size);
  }
  return bytes;
}

struct slots_case {
  std::vector<int> stored;
  // Numbers are 10 plus the place in the file, so they tell which stored entries survived.
  std::vector<std::uint32_t> live_numbers;
};

// GoogleTest finds this by its name and prints the slots when a case fails.
void PrintTo(const slots_case& c, std::ostream* out) {
  *out << "slots " << ::testing::PrintToString(c.stored);
}

class IndexSlots : public ::testing::TestWithParam<slots_case> {};

TEST_P(IndexSlots, OnlyEntriesThatCanBeLiveAreKept) {
  constexpr std::uint16_t max = 5;
  const std::vector<std::uint8_t> bytes = index_with_slots(max, GetParam().stored);
  message_header index[max];
  std::uint32_t next = 0;
  ASSERT_TRUE(decode_message_index(bytes.data(), bytes.size(), max, index, next));
  EXPECT_EQ(next, 7U);
  std::vector<std::uint32_t> live;
  for (const message_header& entry : index) {
    if (entry.slot != 0) live.push_back(entry.number);
  }
  EXPECT_EQ(live, GetParam().live_numbers);
  EXPECT_EQ(index[max - 1].slot, 0);
}

// A bad slot drops just its own entry, while an unused one ends the list: {2, 6, 4} keeps 10 and
// 12, but {1, 0, 3} keeps only 10 although slot 3 is valid.
INSTANTIATE_TEST_SUITE_P(
    cases, IndexSlots,
    ::testing::Values(slots_case{{1, 2, 3}, {10, 11, 12}},
                      slots_case{{1, 0, 3}, {10}},      // the list ends at an unused entry
                      slots_case{{2, 6, 4}, {10, 12}},  // slot 6 lies outside the base
                      slots_case{{2, 2, 1}, {10, 12}},  // a slot used twice
                      slots_case{{1, 2, 3, 4, 5}, {10, 11, 12, 13}}));  // the last stays unused

TEST(MessageIndex, ShortOfTheNextNumberItCannotBeRead) {
  const std::vector<std::uint8_t> bytes = index_with_slots(5, {1});
  message_header index[5];
  std::uint32_t next = 0;
  // Three bytes are one short of the four that hold the next number.
  EXPECT_FALSE(decode_message_index(bytes.data(), 3, 5, index, next));
}

TEST(MessageIndex, EncodeAndDecodeAgree) {
  constexpr std::uint16_t max = 4;
  message_header index[max];
  index[0].number = 3;
  // The slots run against the order of the entries, which shows that decoding keeps the stored
  // order.
  index[0].slot = 2;
  index[1].number = 4;
  index[1].slot = 1;
  index[1].read = 99;
  std::vector<std::uint8_t> bytes(message_index_size(max));
  encode_message_index(index, max, 5, bytes.data());
  EXPECT_EQ(bytes.size(), 4U + 4U * 24U);
  message_header back[max];
  std::uint32_t next = 0;
  ASSERT_TRUE(decode_message_index(bytes.data(), bytes.size(), max, back, next));
  EXPECT_EQ(next, 5U);
  EXPECT_EQ(back[1].read, 99U);
  EXPECT_EQ(back[0].slot, 2);
  EXPECT_EQ(back[2].slot, 0);
}

}  // namespace

namespace {

// A file of an index of 3 entries, two of them live, cut to size bytes, read by a base of 5.
TEST(MessageIndexComplete, AShorterFileMustBeTheWholeIndexOfASmallerBase) {
  const std::vector<std::uint8_t> small = index_with_slots(3, {1, 2});
  const std::vector<std::uint8_t> full = index_with_slots(5, {1, 2, 3, 4});
  // A base of 3 takes 4 + 3 * 24 = 76 bytes and one of 5 takes 124. Cut to 52 bytes the small file
  // ends in a live entry, as the full one does at 100, so neither can be a whole index.
  const struct {
    const char* what;
    const std::vector<std::uint8_t>& bytes;
    std::size_t size;
    bool complete;
  } cases[] = {
      {"the full layout", full, full.size(), true},
      {"a smaller base that ends in its unused entry", small, small.size(), true},
      {"cut inside an entry", small, small.size() - 1, false},
      {"cut after the live entries", small, 4 + 2 * 24, false},
      {"no entries at all", small, 4, false},
      {"not even the next number", small, 3, false},
      {"the full layout cut short of its last, unused entry", full, full.size() - 24, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(message_index_complete(c.bytes.data(), c.size, 5), c.complete) << c.what;
  }
}

}  // namespace
