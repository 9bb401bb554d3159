// SPDX-License-Identifier: GPL-2.0-or-later
// The utility takes the board's date format from the door's kit
// configuration: its date_format line, mdy without one, a bad value refused
// with the file and the line; and the web pages show their dates so.
#include "utility/common/kit_dates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/harness/temp_dir.h"
#include "tests/utility/web_fixture.h"

namespace zobek::test {
namespace {

TEST(KitDatesTest, TheDateFormatLineOfTheKitConfiguration) {
  const struct {
    const char* text;  // nullptr: no file
    bool ok;
    DateFormat format;
    const char* error;
  } cases[] = {
      {nullptr, true, DateFormat::kMdy, ""},
      {"caller = stdio\n", true, DateFormat::kMdy, ""},
      {"caller = stdio\r\nDate_Format = DMY  # European\r\n", true, DateFormat::kDmy, ""},
      {"date_format = dmy\ndate_format = ymd\n", true, DateFormat::kYmd, ""},
      {"# date_format = dmy\nspeed = fast\n", true, DateFormat::kMdy, ""},
      {"\ndate_format = iso\n", false, DateFormat::kMdy,
       "Kit configuration zobek.cfg, line 2: date_format must be mdy, dmy or ymd, not \"iso\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text == nullptr ? "no file" : c.text);
    TempDir door;
    if (c.text != nullptr) door.write("zobek.cfg", c.text);
    DateFormat format = DateFormat::kYmd;
    std::string error;
    EXPECT_EQ(read_kit_date_format(door.dir(), "zobek.cfg", &format, &error), c.ok);
    EXPECT_EQ(error, c.error);
    if (c.ok) {
      EXPECT_EQ(format, c.format);
    }
  }
}

TEST_F(WebExportTest, PagesShowDatesInTheKitConfigurationsFormat) {
  door.write("board.cfg", "date_format = dmy\n");
  options.kit_config = "board.cfg";
  add_ads(1, {web_ad("BIKE", "20261201")});
  ASSERT_EQ(run(), kUtilityDone) << diagnostics();
  const std::string index = site("index.html");
  EXPECT_NE(index.find("<time datetime=\"2026-12-01\">01/12/2026</time>"), std::string::npos)
      << index;
  const std::string list = site("category-01.html");
  EXPECT_NE(list.find("<time datetime=\"2026-12-01\">01/12/2026</time>"), std::string::npos);
  const std::vector<std::string> pages = ad_links(list);
  ASSERT_EQ(pages.size(), 1u) << list;
  EXPECT_NE(site(pages[0]).find("<time datetime=\"2026-12-01\">01/12/2026</time>"),
            std::string::npos);
  EXPECT_NE(site("feed.xml").find("Placed 01/12/2026"), std::string::npos);
  EXPECT_NE(site("category-01.xml").find("Placed 01/12/2026"), std::string::npos);
  // The search results show the date as the pages do.
  EXPECT_NE(site("search/a-1-0.txt").find("\tBIKE\t"), std::string::npos);
  EXPECT_NE(site("search/a-1-0.txt").find("\t01/12/2026\n"), std::string::npos);
}

TEST_F(WebExportTest, ABadDateFormatStopsTheExportBeforeAnythingIsWritten) {
  door.write("zobek.cfg", "date_format = european\n");
  add_ads(1, {web_ad("BIKE", "20261201")});
  EXPECT_EQ(run(), kUtilityBadUsage);
  EXPECT_NE(diagnostics().find("date_format must be mdy, dmy or ymd"), std::string::npos);
  EXPECT_FALSE(site_has("index.html"));
}

}  // namespace
}  // namespace zobek::test
