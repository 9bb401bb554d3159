// SPDX-License-Identifier: GPL-2.0-or-later
// The page ids the web export keeps: an ad keeps its page through a
// renewal, an edit, the deletion of another ad of its seller and day, a
// compaction and new ads; a first export names the pages as earlier
// versions did; a damaged file of ids is told and costs no site.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "shared/text.h"
#include "tests/utility/web_fixture.h"
#include "utility/compact/run_utility.h"
#include "utility/web/ad_id.h"
#include "utility/web/page_id_store.h"
#include "utility/web/pages.h"

namespace zobek::test {
namespace {

class WebIdsTest : public WebExportTest {
 protected:
  // Ad n of category 1 rewritten in place, as the door's edit and renewal
  // do.
  void rewrite(int64_t n, const AdRecord& ad) {
    std::string file = door.read("AD01.dat");
    file.replace(static_cast<size_t>(n) * kAdRecordSize, kAdRecordSize, stored(ad));
    door.write("AD01.dat", file);
  }
  void mark_deleted(int64_t n) {
    std::string file = door.read("AD01.dat");
    file[static_cast<size_t>(n) * kAdRecordSize + kAdDeletedOffset] = 1;
    door.write("AD01.dat", file);
  }
  void compact() {
    FakePlatform sysop;
    sysop.has_console = false;
    sysop.clock.start = platform.clock.start;
    ASSERT_EQ(run_utility(sysop, door.dir()), kUtilityDone);
  }
  // The pages of category 1, title to page, and every page under ad/.
  std::map<std::string, std::string> pages_by_title() {
    std::map<std::string, std::string> pages;
    for (int page = 1; site_has(category_page_file(1, page)); ++page) {
      const std::string list = site(category_page_file(1, page));
      for (const std::string& title : article_titles(list)) pages[title] = page_of(list, title);
    }
    return pages;
  }
  std::set<std::string> ad_pages() const {
    std::set<std::string> pages;
    for (const auto& [name, bytes] : site_files()) {
      if (name.rfind("ad/", 0) == 0) pages.insert(name);
    }
    return pages;
  }
  std::string first_export_page(const std::string& seller, const std::string& date, int ordinal) {
    return ad_page_file(ad_page_id("ZOBEK Test BBS", 1, seller, date, ordinal));
  }
};

TEST_F(WebIdsTest, AnAdKeepsItsPageThroughItsLife) {
  // Three ads of one seller on one day, and one of another seller.
  AdRecord first = web_ad("FIRST", "20261215"), second = web_ad("SECOND", "20261215"),
           third = web_ad("THIRD", "20261215");
  third.description[1] = "Second line of THIRD";
  add_ads(1, {first, second, third, web_ad("OTHER", "20261215", "ANN")});
  ASSERT_EQ(run(), kUtilityDone) << diagnostics();
  const std::map<std::string, std::string> was = pages_by_title();
  ASSERT_EQ(was.size(), 4u);
  std::set<std::string> given;
  for (const auto& [title, page] : was) given.insert(page);
  ASSERT_EQ(given.size(), 4u);
  const auto expect_pages = [&](const std::map<std::string, std::string>& expected) {
    const std::map<std::string, std::string> now = pages_by_title();
    EXPECT_EQ(now, expected);
    std::set<std::string> linked;
    for (const auto& [title, page] : now) linked.insert(page);
    EXPECT_EQ(ad_pages(), linked) << "a page for every listed ad and for no other";
  };

  // The door's renewal moves the date, and the seller's other ads' places
  // among that day's with it.
  second.date = "20261221";
  rewrite(1, second);
  ASSERT_EQ(run(), kUtilityDone) << diagnostics();
  expect_pages(was);
  EXPECT_NE(site(was.at("SECOND")).find("<time datetime=\"2026-12-21\">"), std::string::npos);
  // The feed names the ad by the id of its page.
  const std::string id = was.at("SECOND").substr(3, 36);
  EXPECT_NE(site("category-01.xml").find("<id>urn:uuid:" + id + "</id>"), std::string::npos);

  // An edit.
  third.title = "THIRD EDITED";
  rewrite(2, third);
  ASSERT_EQ(run(), kUtilityDone) << diagnostics();
  std::map<std::string, std::string> expected = was;
  expected["THIRD EDITED"] = expected["THIRD"];
  expected.erase("THIRD");
  expect_pages(expected);

  // The seller's earlier ad of that day deleted: the later one keeps its
  // own page and the deleted one's page goes, then the compaction
  // renumbers every record after it.
  mark_deleted(0);
  ASSERT_EQ(run(), kUtilityDone) << diagnostics();
  expected.erase("FIRST");
  expect_pages(expected);
  EXPECT_FALSE(site_has(was.at("FIRST")));
  compact();
  ASSERT_EQ(door.size("AD01.dat"), static_cast<int64_t>(3 * kAdRecordSize));
  ASSERT_EQ(run(), kUtilityDone) << diagnostics();
  expect_pages(expected);

  // A hundred new ads of the same seller and day: pages of their own,
  // none of them a page given before.
  std::vector<AdRecord> more;
  for (int i = 0; i < 100; ++i) more.push_back(web_ad("NEW " + zero_padded(i, 3), "20261215"));
  add_ads(1, more);
  ASSERT_EQ(run(), kUtilityDone) << diagnostics();
  const std::map<std::string, std::string> now = pages_by_title();
  ASSERT_EQ(now.size(), 103u);
  std::set<std::string> fresh;
  for (const auto& [title, page] : now) {
    if (title.rfind("NEW ", 0) != 0) {
      EXPECT_EQ(page, expected.at(title)) << title;
    } else {
      EXPECT_EQ(given.count(page), 0u) << title << " took a page given before";
      fresh.insert(page);
    }
  }
  EXPECT_EQ(fresh.size(), 100u);
  EXPECT_EQ(ad_pages().size(), 103u);
}

TEST_F(WebIdsTest, AFirstExportNamesThePagesAsEarlierVersionsDid) {
  AdRecord gone = web_ad("GONE", "20261215");
  gone.deleted = 1;
  add_ads(1, {gone, web_ad("ONE", "20261215"), web_ad("TWO", "20261215"),
              web_ad("ANNS", "20261215", "ANN"), web_ad("LATER", "20261216")});
  ASSERT_EQ(run(), kUtilityDone) << diagnostics();
  const std::map<std::string, std::string> expected{
      {"ONE", first_export_page("JOHN DOE", "20261215", 1)},
      {"TWO", first_export_page("JOHN DOE", "20261215", 2)},
      {"ANNS", first_export_page("ANN", "20261215", 1)},
      {"LATER", first_export_page("JOHN DOE", "20261216", 1)},
  };
  EXPECT_EQ(pages_by_title(), expected);
  EXPECT_TRUE(out.exists("site.zobek-ids"));
  // Kept from then on.
  ASSERT_EQ(run(), kUtilityDone) << diagnostics();
  EXPECT_EQ(pages_by_title(), expected);
}

// The ids sites already carry in links: the scheme's values themselves,
// which no rewrite of its hash may move.
TEST(WebIdValuesTest, TheIdsOfEarlierVersionsAreKeptToTheBit) {
  EXPECT_EQ(ad_page_id("Board X", 3, "JOHN DOE", "20261231", 2),
            "7826dceb-e573-8440-9d6f-0def08090f2e");
  EXPECT_EQ(board_feed_id("Board"), "urn:uuid:9c64b4fc-0f37-8553-b649-6e78e4e916dc");
  EXPECT_EQ(category_feed_id("B", 7), "urn:uuid:7e7d1a3d-6f01-8907-93e0-571eed8e105a");
}

TEST_F(WebIdsTest, ADamagedFileOfIdsIsToldAndTheSiteIsMadeAsOnAFirstExport) {
  const std::string path = out.file("site.zobek-ids");
  const struct {
    std::string reason;
    void (*damage)(std::string* ids);
  } cases[] = {
      {"it is too short", [](std::string* ids) { ids->resize(100); }},
      {"it is not a file of page ids this version writes", [](std::string* ids) { (*ids)[0] = 'X'; }},
      {"its header is damaged", [](std::string* ids) { (*ids)[24] ^= 1; }},
      {"its size does not match its header", [](std::string* ids) { ids->append(7, '\0'); }},
      {"entry 2 is damaged",
       [](std::string* ids) { (*ids)[kPageIdHeaderSize + kPageIdEntrySize + 50] ^= 4; }},
      {"it was written for another board", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    door.remove("AD01.dat");
    out.remove("site.zobek-ids");
    add_ads(1, {web_ad("ONE", "20261215"), web_ad("TWO", "20261215")});
    ASSERT_EQ(run(), kUtilityDone) << diagnostics();
    // A new ad: its id is the kept file's own.
    add_ads(1, {web_ad("THREE", "20261215")});
    ASSERT_EQ(run(), kUtilityDone) << diagnostics();
    const std::string kept_three = pages_by_title().at("THREE");
    ASSERT_NE(kept_three, first_export_page("JOHN DOE", "20261215", 3));

    std::string ids = out.read("site.zobek-ids");
    if (c.damage != nullptr) {
      c.damage(&ids);
    } else {
      // The same folder named for another board's site.
      door.write_lines("ZOBEK.CNF", {"free text", "OTHER BBS", "reserved", "30"});
      ASSERT_EQ(run(), kUtilityNotice) << diagnostics();
      door.write_lines("ZOBEK.CNF", {"free text", "ZOBEK Test BBS", "reserved", "30"});
      ids = out.read("site.zobek-ids");
    }
    out.write("site.zobek-ids", ids);
    platform.diagnostics.clear();
    ASSERT_EQ(run(), kUtilityNotice) << diagnostics();
    const std::string told = path + " cannot be used, as " + c.reason +
                             ": the ads' pages were named as on a first export, so links to " +
                             "ads placed since then may have changed";
    ASSERT_EQ(platform.diagnostics.size(), 1u);
    EXPECT_EQ(platform.diagnostics[0], "zobekutl --web: " + told);
    EXPECT_TRUE(log.has("web export: " + told));
    const std::map<std::string, std::string> expected{
        {"ONE", first_export_page("JOHN DOE", "20261215", 1)},
        {"TWO", first_export_page("JOHN DOE", "20261215", 2)},
        {"THREE", first_export_page("JOHN DOE", "20261215", 3)},
    };
    EXPECT_EQ(pages_by_title(), expected);
    EXPECT_FALSE(site_has(kept_three));
    // A sound file again.
    platform.diagnostics.clear();
    ASSERT_EQ(run(), kUtilityDone) << diagnostics();
    EXPECT_EQ(pages_by_title(), expected);
  }
}

}  // namespace
}  // namespace zobek::test
