#include "door/kit/caller_input.h"

#include <gtest/gtest.h>

#include <vector>

namespace zobek {
namespace {

// Feeds each read in turn and gives the keys.
std::vector<int> keys_of(std::initializer_list<std::string_view> reads) {
  CallerInput input;
  std::deque<uint8_t> keys;
  for (std::string_view r : reads) input.feed(r, &keys);
  return std::vector<int>(keys.begin(), keys.end());
}

TEST(CallerInput, EveryLineEndIsOneEnter) {
  struct Case {
    std::string_view bytes;
    std::vector<int> keys;
  } cases[] = {
      {"a\rb", {'a', 13, 'b'}},
      {"a\r\nb", {'a', 13, 'b'}},
      {std::string_view("a\r\0b", 4), {'a', 13, 'b'}},
      {"a\nb", {'a', 13, 'b'}},
      {"\r\r", {13, 13}},
      {"\r\n\r\n", {13, 13}},
      {"\n\n", {13, 13}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keys_of({c.bytes}), c.keys) << c.bytes;
  }
}

TEST(CallerInput, NulAfterCrDoesNotEatTheNextKey) {
  EXPECT_EQ(keys_of({std::string_view("\r\0y", 3)}), (std::vector<int>{13, 'y'}));
  // Only one byte belongs to the CR: a second NUL is a key.
  EXPECT_EQ(keys_of({std::string_view("\r\0\0", 3)}), (std::vector<int>{13, 0}));
}

TEST(CallerInput, DroppedByteMayComeInALaterRead) {
  EXPECT_EQ(keys_of({"\r", "\n", "x"}), (std::vector<int>{13, 'x'}));
  EXPECT_EQ(keys_of({"\r", std::string_view("\0", 1), "x"}), (std::vector<int>{13, 'x'}));
}

TEST(CallerInput, OtherBytesPassUnchanged) {
  EXPECT_EQ(keys_of({"\x1b[A"}), (std::vector<int>{27, '[', 'A'}));
  EXPECT_EQ(keys_of({std::string_view("\0H", 2)}), (std::vector<int>{0, 'H'}));
  EXPECT_EQ(keys_of({"\x7f\xe3\xfe"}), (std::vector<int>{127, 227, 254}));
}

// 255 is the kit's "no key within the time" value: a caller who sends it
// must not count as silent.
TEST(CallerInput, ByteTwoFiftyFiveNeverBecomesAKey) {
  EXPECT_EQ(keys_of({"a\xff\xff",
                     "\xff"
                     "b"}),
            (std::vector<int>{'a', 'b'}));
  EXPECT_EQ(keys_of({"\r", "\xff\n"}), (std::vector<int>{13, 13}));
}

}  // namespace
}  // namespace zobek
