// SPDX-License-Identifier: GPL-2.0-or-later
// ZOBEKNET.CFG: the defaults, every way a key can be wrong (each error
// names its key), and the --net option of the command line.
#include "utility/net/net_settings.h"

#include <gtest/gtest.h>

#include "tests/net/net_board.h"
#include "utility/common/exit_status.h"

namespace zobek::test {
namespace {

// Checks the settings reader from two sides. Whole texts go straight into parse_net_settings,
// which must fill the struct or return false with an error, and a NetBoard then runs the network
// step to show how a missing or bad file ends it. kGood is the accepted base, with mixed spacing,
// letter case, line endings and comments in it; with_line swaps one line of a plainer base for the
// table of rejected values.
const char* kGood =
    "# board\n"
    "address = 2:250/2.1\n"
    "Uplink=2:250/1\r\n"
    "outbound = /var/spool/ftn/out/   # the uplink's zone\n"
    "inbound = /var/spool/ftn/in\n";

TEST(NetSettingsTest, DefaultsFillWhatIsLeftOut) {
  NetSettings s;
  std::string error;
  ASSERT_TRUE(parse_net_settings(kGood, "ZOBEK Demo BBS", &s, &error)) << error;
  // The written address ends in .1, its point; the uplink has none and gets point 0.
  EXPECT_EQ(s.address, (FtnAddress{2, 250, 2, 1}));
  EXPECT_EQ(s.uplink, (FtnAddress{2, 250, 1, 0}));
  EXPECT_EQ(s.outbound, "/var/spool/ftn/out");
  EXPECT_EQ(s.area, "ZOBEK_ADS");
  EXPECT_EQ(s.origin, "ZOBEK Demo BBS");
  EXPECT_EQ(s.password, "");
  EXPECT_FALSE(s.share_phone);
  EXPECT_EQ(s.unmatched_category, "");
  // The board name is empty this time, so the origin can only come from the text; the area is
  // given in small letters and must come out in capitals.
  ASSERT_TRUE(parse_net_settings(
      std::string(kGood) + "area = zobek_test\norigin = Far Away\nshare_phone = yes\n", "", &s,
      &error));
  EXPECT_EQ(s.area, "ZOBEK_TEST");
  EXPECT_EQ(s.origin, "Far Away");
  EXPECT_TRUE(s.share_phone);
}

// The good settings with the line of one key replaced (or added).
std::string with_line(const std::string& line) {
  std::string out;
  const std::string key = line.substr(0, line.find(' '));
  for (const char* good :
       {"address = 2:250/2.1", "uplink = 2:250/1", "outbound = /o", "inbound = /i"}) {
    // rfind from position 0 is a starts-with test. For "address = 2:250" the key is "address", so
    // the first good line gives way to it and the order stays.
    out += (std::string(good).rfind(key + " ", 0) == 0 ? line : std::string(good)) + "\n";
  }
  if (out.find(line) == std::string::npos) out += line + "\n";
  return out;
}

TEST(NetSettingsTest, EachBadValueIsNamedByItsKey) {
  struct Case {
    std::string add;
    const char* error;
  };
  // The lengths sit one past the limit: 9 characters for a password of at most 8, 61 for an origin
  // of at most 60.
  const Case cases[] = {
      {"address = 2:250", "line 1: address: \"2:250\" is not an address"},
      {"uplink = 2:250/2.1", "uplink: is this board's own address"},
      {"password = toolongpw", "password: must be at most 8 characters"},
      {"password = two words", "password: must be at most 8"},
      {"area = TWO WORDS", "area: \"TWO WORDS\" is not an echo tag"},
      {"outbound = relative/out", "outbound: needs the absolute path"},
      {"share_phone = maybe", "share_phone: \"maybe\" is neither yes nor no"},
      {"colour = red", "unknown setting \"colour\""},
      {"just words", "line 5: expected \"name = value\""},
      {"origin = " + std::string(61, 'o'), "origin: must be printable text of at most 60"},
      {"origin = a\x1b[2J", "origin: must be printable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.add);
    NetSettings s;
    std::string error;
    EXPECT_FALSE(parse_net_settings(with_line(c.add), "", &s, &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  NetSettings s;
  std::string error;
  // The repeat is reported although uplink, outbound and inbound are missing too.
  EXPECT_FALSE(parse_net_settings("address = 2:250/2\naddress = 2:250/3\n", "", &s, &error));
  EXPECT_NE(error.find("line 2: address: set twice"), std::string::npos) << error;
  EXPECT_FALSE(parse_net_settings("address = 2:250/2\nuplink = 2:250/1\n", "", &s, &error));
  EXPECT_NE(error.find("outbound: missing"), std::string::npos) << error;
  // The password is a secret shared with the hub: never quoted.
  EXPECT_FALSE(
      parse_net_settings(std::string(kGood) + "password = S3cr3tPassw0rd\n", "", &s, &error));
  // Looks for the first six characters only, so a shortened quote fails as well.
  EXPECT_EQ(error.find("S3cr3t"), std::string::npos) << error;
}

TEST(NetSettingsTest, WithoutTheFileOrWithABadOneTheRunStopsWithStatusTwo) {
  NetBoard b(true);
  b.home.door.remove("ZOBEKNET.CFG");
  EXPECT_EQ(b.net(), kUtilityBadUsage);
  ASSERT_EQ(b.platform.diagnostics.size(), 1u);
  EXPECT_NE(b.platform.diagnostics[0].find("ZOBEKNET.CFG is missing"), std::string::npos);
  EXPECT_NE(b.platform.diagnostics[0].find("the network is off"), std::string::npos);
  b.write_settings({"unmatched_category = NO SUCH"});
  EXPECT_EQ(b.net(), kUtilityBadUsage);
  EXPECT_NE(b.platform.diagnostics.back().find("unmatched_category"), std::string::npos);
  EXPECT_FALSE(b.home.door.exists("ZOBEKNET.DB")) << "nothing done on bad settings";
}

}  // namespace
}  // namespace zobek::test
