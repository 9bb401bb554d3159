// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/kit/local_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace zobek {
namespace {

std::vector<int> keys_of(std::initializer_list<std::string_view> reads, bool pause = false) {
  LocalKeys local;
  std::deque<uint8_t> keys;
  for (std::string_view r : reads) local.feed(r, &keys);
  if (pause) local.pause(&keys);
  return std::vector<int>(keys.begin(), keys.end());
}

TEST(LocalKeys, FunctionAndCursorKeysAreOneKitKey) {
  for (const char* seq : {"\x1b[A", "\x1bOP", "\x1b[15~", "\x1b[1;5C", "\x1b[[A"}) {
    EXPECT_EQ(keys_of({seq}), std::vector<int>{255}) << seq + 1;
  }
  EXPECT_EQ(keys_of({"a\x1b[Bb\x1bOQ"}), (std::vector<int>{'a', 255, 'b', 255}));
  // The sequence is cut between two reads, so its beginning has to survive from one feed to the
  // next.
  EXPECT_EQ(keys_of({"\x1b[", "15~q"}), (std::vector<int>{255, 'q'}));
}

TEST(LocalKeys, EscapeKeyItself) {
  EXPECT_EQ(keys_of({"\x1b"}), std::vector<int>{});
  EXPECT_EQ(keys_of({"\x1b"}, true), std::vector<int>{27});
  EXPECT_EQ(keys_of({"x\x1b"}, true), (std::vector<int>{'x', 27}));
  EXPECT_EQ(keys_of({"\x1b\x1b"}, true), (std::vector<int>{27, 27}));
  EXPECT_EQ(keys_of({"\x1bq"}), (std::vector<int>{27, 'q'}));
}

TEST(LocalKeys, KeysTheKitTranslates) {
  EXPECT_EQ(keys_of({"\xe3"}), std::vector<int>{255});  // 227 means session over
  EXPECT_EQ(keys_of({"\x7f"}), std::vector<int>{8});    // the terminal's Backspace
  EXPECT_EQ(keys_of({"Y\r\b"}), (std::vector<int>{'Y', 13, 8}));
}

}  // namespace
}  // namespace zobek
