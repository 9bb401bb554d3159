// SPDX-License-Identifier: GPL-2.0-or-later
// UTF-8 for the caller: CP437 out as UTF-8, UTF-8 in as CP437, what CP437
// lacks dropped whole, and sequences split across reads.
#include "door/kit/caller_charset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zobek {
namespace {

// Bytes below 128, colour sequences and line ends among them, must come out unchanged, while those
// from 128 up become sequences of several bytes.
TEST(CallerCharset, Cp437GoesOutAsUtf8) {
  struct Case {
    std::string cp437;
    std::string utf8;
  } cases[] = {
      {"\xc9\xcd\xbb", "╔═╗"},
      {"\x1b[0;1;33m\xb3 caf\x82 \xb3", "\x1b[0;1;33m│ café │"},
      {"\xdb\xb0\xfe", "█░■"},
      {"\x9c\xe1\xff", "£ß\u00a0"},
      {"plain ASCII\r\n", "plain ASCII\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8_of_cp437(c.cp437), c.utf8) << c.utf8;
}

// One converter takes all the reads, so an unfinished sequence carries over: "caf\xc3" and then
// "\xa9!" give "caf\x82!".
std::string feed_reads(const std::vector<std::string>& reads) {
  Utf8Input input;
  std::string out;
  for (const std::string& r : reads) input.feed(r, &out);
  return out;
}

TEST(CallerCharset, Utf8ComesInAsCp437) {
  struct Case {
    const char* what;
    std::vector<std::string> reads;
    std::string cp437;
  } cases[] = {
      {"é", {"caf\xc3\xa9"}, "caf\x82"},
      {"box character", {"\xe2\x95\x94"}, "\xc9"},
      {"split after the lead byte", {"caf\xc3", "\xa9!"}, "caf\x82!"},
      {"three bytes in three reads", {"\xe2", "\x95", "\x90"}, "\xcd"},
      {"not in CP437: euro sign",
       {"1\xe2\x82\xac"
        "2"},
       "1\x1e"
       "2"},
      {"not in CP437: emoji",
       {"a\xf0\x9f\x98\x80"
        "b"},
       "a\x1e"
       "b"},
      {"not in CP437: CJK", {"\xe4\xb8\xad"}, "\x1e"},
      {"not in CP437: A with circumflex", {"\xc3\x82"}, "\x1e"},
      {"smiley glyph is no control key", {"\xe2\x98\xba"}, "\x1e"},
      {"cut short by ASCII",
       {"\xc3"
        "a"},
       "\x1e"
       "a"},
      {"cut short by a new lead", {"\xe2\x95\xc3\xa9"}, "\x1e\x82"},
      {"stray continuation", {"\xa9x"}, "\x1ex"},
      {"overlong form",
       {"\xc1\x81"
        "z"},
       "\x1e\x1e"
       "z"},
      {"escape sequence untouched", {"\x1b[A\r"}, "\x1b[A\r"},
  };
  for (const Case& c : cases) EXPECT_EQ(feed_reads(c.reads), c.cp437) << c.what;
}

TEST(CallerCharset, EveryCutGivesTheSameText) {
  const std::string typed = "a\xc3\xa9\xe2\x95\x94\xf0\x9f\x98\x80z\xe2\x82\xac\xc3\xbc";
  const std::string whole = feed_reads({typed});
  EXPECT_EQ(whole, "a\x82\xc9\x1ez\x1e\x81");
  for (size_t cut = 0; cut <= typed.size(); ++cut) {
    EXPECT_EQ(feed_reads({typed.substr(0, cut), typed.substr(cut)}), whole) << "cut at " << cut;
  }
}

TEST(CallerCharset, EveryCp437CharacterComesBack) {
  std::string all;
  for (int c = 128; c <= 255; ++c) all.push_back(static_cast<char>(c));
  EXPECT_EQ(feed_reads({utf8_of_cp437(all)}), all);
}

}  // namespace
}  // namespace zobek
