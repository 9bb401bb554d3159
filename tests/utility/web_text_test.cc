// SPDX-License-Identifier: GPL-2.0-or-later
// What the web export makes of the bytes in the door's files: hostile
// titles become text, never markup; colour codes and control bytes go;
// every byte 128..255 is its CP437 character. And the small pieces beside:
// the board's address, the dates and the feed's ids.
#include "utility/web/web_text.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "platform/cp437.h"
#include "utility/web/ad_id.h"
#include "utility/web/board_url.h"
#include "utility/web/site_style.h"
#include "utility/web/web_dates.h"

namespace zobek::test {
namespace {

// A colour code is "@X" and two upper-case hex digits, so lower-case or cut-short ones stay as
// typed. Codes are taken out in one pass: in "@X@X0F0F" the inner "@X0F" goes, and the "@X" and
// "0F" left around it join to "@X0F", which is not looked at again. Of an escape sequence only the
// ESC byte goes, so "[2J" remains as text. The row with the NUL gives its length, as the string
// would otherwise end at "x".
TEST(WebTextTest, HostileTextsBecomeText) {
  const struct {
    std::string bytes;
    std::string page;
  } cases[] = {
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"\"><img src=x onerror=alert(1)>", "&quot;&gt;&lt;img src=x onerror=alert(1)&gt;"},
      {"it's A&B", "it&#39;s A&amp;B"},
      {"&lt; stays as typed", "&amp;lt; stays as typed"},
      {"@X0CRED@X07 SALE", "RED SALE"},
      {"@X0c @x0F @X0G @X", "@X0c @x0F @X0G @X"},  // not codes: shown as typed
      {"@X@X0F0F", "@X0F"},                        // one code out, the rest is text
      {"a\x01\tb\r\nc\x1b[2Jd\x7f", "abc[2Jd"},
      {std::string("x\0y", 3), "xy"},
      {"\x80\x9b\xb0\xdb\xe1\xfb", "\u00c7\u00a2\u2591\u2588\u00df\u221a"},
      {"<\xae\xaf>", "&lt;\u00ab\u00bb&gt;"},
  };
  for (const auto& c : cases) EXPECT_EQ(web_text(c.bytes), c.page) << c.bytes;
}

TEST(WebTextTest, EveryHighByteIsItsCp437CharacterAndNoneIsMarkup) {
  std::string all;
  // The counter is an int because an eight-bit one could not reach 256 and the loop would not end.
  for (int b = 128; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    const std::string page = web_text(one);
    EXPECT_EQ(page, cp437_to_utf8(static_cast<uint8_t>(b))) << b;
    // UTF-8 needs two bytes or more for any character from 128 up, so a single byte here would be
    // a raw byte or plain ASCII.
    EXPECT_GE(page.size(), 2u) << b;  // never the raw byte
    all += one;
  }
  const std::string page = web_text(all);
  // Finding no "&" also shows that no high byte came out as an entity.
  EXPECT_EQ(page.find_first_of("<>&\"'"), std::string::npos);
  // The 128 characters are 128 distinct ones.
  std::set<std::string> distinct;
  // Two bytes sharing one character would leave the set smaller than 128.
  for (int b = 128; b < 256; ++b) distinct.insert(web_text(std::string(1, static_cast<char>(b))));
  EXPECT_EQ(distinct.size(), 128u);
}

// An empty answer from board_url_problem means the address is fit; the --board-url option uses the
// same function as its check.
TEST(WebTextTest, BoardAddresses) {
  const struct {
    std::string url;
    bool fit;
  } cases[] = {
      {"telnet://bbs.example.org", true},
      {"telnet://bbs.example.org:2323", true},
      {"ssh://bbs@bbs.example.org", true},
      {"https://bbs.example.org/call?x=1&y=2", true},
      {"javascript:alert(1)", false},
      {"data:text/html,<script>", false},
      {"telnet://", false},
      {"bbs.example.org", false},
      {"telnet://a\" onclick=\"x", false},
      {"telnet://a b", false},
      {"telnet://a<b", false},
      {"telnet://b\xc3\xa4r", false},
  };
  for (const auto& c : cases) EXPECT_EQ(board_url_problem(c.url).empty(), c.fit) << c.url;
  // A fit address must still be escaped for the page: the https row above is accepted with a bare
  // "&" in its query.
  EXPECT_EQ(escape_utf8("https://x/?a=1&b='2'"), "https://x/?a=1&amp;b=&#39;2&#39;");
}

// A stored text that is no real date gives an empty ISO date, while the shown date falls back to
// the text as stored.
TEST(WebTextTest, Dates) {
  const struct {
    std::string stored, iso, shown;
  } cases[] = {
      {"20261201", "2026-12-01", "12/01/2026"},
      {"20240229", "2024-02-29", "02/29/2024"},
      {"20230229", "", "20230229"},  // no such day
      {"20261301", "", "20261301"},
      {"2026120", "", "2026120"},
      {"2026A201", "", "2026A201"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(iso_date(c.stored), c.iso) << c.stored;
    EXPECT_EQ(shown_date(c.stored), c.shown) << c.stored;
  }
  // The offset is left unset here, and the time is then written with "Z".
  WallTime t{{2026, 3, 7}, 9, 5, 3};
  EXPECT_EQ(rfc3339(t), "2026-03-07T09:05:03Z");
  t.utc_offset_minutes = 60;
  EXPECT_EQ(rfc3339(t), "2026-03-07T09:05:03+01:00");
  // This is -330 minutes. The sign belongs to the whole offset: dividing with the sign kept would
  // give -5 hours and -30 minutes, and a second minus in the text.
  t.utc_offset_minutes = -(5 * 60 + 30);
  EXPECT_EQ(rfc3339(t), "2026-03-07T09:05:03-05:30");
  // Only the offset comes from t; the time of day is midnight, not 09:05:03.
  EXPECT_EQ(rfc3339_of_date("20261201", t), "2026-12-01T00:00:00-05:30");
  EXPECT_EQ(shown_time(t), "03/07/2026 09:05");
}

// The pattern fixes the version digit at 8 and the variant digit at 8, 9, a or b, as a version 8
// UUID has them.
TEST(WebTextTest, FeedIdsAreUuidUrnsOfTheAdsLastingFields) {
  const std::regex uuid(
      "urn:uuid:[0-9a-f]{8}-[0-9a-f]{4}-8[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  const std::string id = ad_feed_id("BOARD", 3, "JOHN DOE", "20261201", 1);
  EXPECT_TRUE(std::regex_match(id, uuid)) << id;
  // The same fields must give the same id again, so nothing random or taken from the clock may
  // enter it.
  EXPECT_EQ(ad_feed_id("BOARD", 3, "JOHN DOE", "20261201", 1), id);
  // Each field counts, and fields do not run into each other.
  const std::string others[] = {
      ad_feed_id("BOARD2", 3, "JOHN DOE", "20261201", 1),
      ad_feed_id("BOARD", 4, "JOHN DOE", "20261201", 1),
      ad_feed_id("BOARD", 3, "JOHN DOF", "20261201", 1),
      ad_feed_id("BOARD", 3, "JOHN DOE", "20261202", 1),
      ad_feed_id("BOARD", 3, "JOHN DOE", "20261201", 2),
      ad_feed_id("BOARD", 3, "JOHN DOE2", "0261201", 1),
      ad_feed_id("BOARD", 31, "JOHN DOE", "20261201", 1),
      board_feed_id("BOARD"),
  };
  // The set starts with the first id, so the others are compared with it as well as with each
  // other. The pair "JOHN DOE2" and "0261201" joins to the same characters as "JOHN DOE" and
  // "20261201", so only a boundary between the fields tells them apart.
  std::set<std::string> all{id};
  for (const std::string& other : others) {
    EXPECT_TRUE(std::regex_match(other, uuid)) << other;
    all.insert(other);
  }
  // Eight others and the first make nine; any two equal ids would make it fewer.
  EXPECT_EQ(all.size(), std::size(others) + 1);
}

// The class number is the code's second hex digit in decimal: E gives 14, C gives 12, and the 7 of
// "@X70" plays no part.
TEST(WebTextTest, CategoryAccents) {
  EXPECT_EQ(accent_class("@X0E"), "pc14");
  EXPECT_EQ(accent_class("@X1C"), "pc12");
  EXPECT_EQ(accent_class("@X70"), "pc0");
  EXPECT_EQ(accent_class("@x0e"), "pc15");  // no code: the default
  EXPECT_EQ(accent_class(""), "pc15");
  const std::string css = site_style();
  for (int i = 0; i < 16; ++i) {
    // The " {" after the number keeps ".pc1" from being found inside ".pc10".
    EXPECT_NE(css.find(".pc" + std::to_string(i) + " {"), std::string::npos) << i;
  }
  EXPECT_NE(css.find("prefers-color-scheme: dark"), std::string::npos);
  EXPECT_NE(css.find("max-width: 600px"), std::string::npos);
  EXPECT_EQ(css.find("url("), std::string::npos);  // nothing from outside
}

}  // namespace
}  // namespace zobek::test
