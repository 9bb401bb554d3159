// SPDX-License-Identifier: GPL-2.0-or-later
// Whole runs of zobekutl --web on door-directory fixtures: which ads are
// live, the pages of 50 and their links, the feed's newest ads across the
// categories and its ids across a compaction, the privacy of sellers and
// phones, and byte-identical output for the same directory and clock.
#include "utility/web/web_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "shared/text.h"
#include "tests/utility/utility_fixture.h"
#include "tests/utility/web_fixture.h"
#include "utility/common/dates.h"
#include "utility/compact/run_utility.h"
#include "utility/web/pages.h"

namespace zobek::test {
namespace {

// "AD 007" for ad 7, so that titles sort as their numbers.
std::string numbered(int i) { return "AD " + zero_padded(i, 3); }

// Keyed by title as it stands in the XML, so escaped text stays escaped. Two entries with one
// title would collapse into the later one, so callers must give their ads distinct titles.
std::map<std::string, std::string> feed_ids_by_title(const std::string& feed) {
  std::map<std::string, std::string> ids;
  // The id must follow the title directly, or the entry is not matched at all. [^<]* stops at the
  // next tag, so one match cannot run on into another entry.
  const std::regex entry("<entry>\n<title>([^<]*)</title>\n<id>([^<]*)</id>");
  for (std::sregex_iterator i(feed.begin(), feed.end(), entry), end; i != end; ++i) {
    ids[(*i)[1]] = (*i)[2];
  }
  return ids;
}

// Unlike the map above, this keeps the feed's order and repeated titles, which is what the order
// checks compare.
std::vector<std::string> feed_titles(const std::string& feed) {
  std::vector<std::string> titles;
  const std::regex entry("<entry>\n<title>([^<]*)</title>");
  for (std::sregex_iterator i(feed.begin(), feed.end(), entry), end; i != end; ++i) {
    titles.push_back((*i)[1]);
  }
  return titles;
}

TEST_F(WebExportTest, DeletedExpiredAndUnnamedAreLeftOut) {
  AdRecord gone = web_ad("GONE", "20261220");
  gone.deleted = 1;
  // With the day limit 30 and today 2026-12-21: 11-22 is 30 days old, 11-21 31.
  add_ads(1, {web_ad("OLD", "20261121"), web_ad("LAST DAY", "20261122"), gone,
              web_ad("NEW", "20261221")});
  // A limit of 0 keeps every ad that is not deleted, however old.
  add_ads(2, {web_ad("ANCIENT", "19990101"), gone});
  add_ads(3, {web_ad("UNNAMED CATEGORY", "20261221")});

  ASSERT_EQ(run(), kUtilityDone) << diagnostics();
  EXPECT_EQ(article_titles(site("category-01.html")),
            (std::vector<std::string>{"NEW", "LAST DAY"}));
  EXPECT_EQ(article_titles(site("category-02.html")), std::vector<std::string>{"ANCIENT"});
  EXPECT_FALSE(site_has("category-03.html"));
  EXPECT_NE(site("category-04.html").find("No ads in this category."), std::string::npos);

  const std::string index = site("index.html");
  EXPECT_NE(index.find("<h1><a href=\"index.html\">ZOBEK Test BBS</a></h1>"), std::string::npos);
  const std::string sep = "<span class=\"sep\"> &middot; </span>";
  EXPECT_NE(index.find("<li class=\"pc14\"><a href=\"category-01.html\">FOR SALE</a>" + sep +
                       "<span class=\"count\">2 ads</span>" + sep +
                       "<span class=\"newest\">newest "
                       "<time datetime=\"2026-12-21\">12/21/2026</time></span></li>"),
            std::string::npos)
      << index;
  EXPECT_NE(index.find("WANTED TO BUY</a>" + sep + "<span class=\"count\">1 ad</span>"),
            std::string::npos);
  EXPECT_NE(index.find("JOBS &amp; WORK</a>" + sep + "<span class=\"count\">no ads</span></li>"),
            std::string::npos);
  EXPECT_EQ(occurrences(index, "<li class="), 3);
  EXPECT_EQ(feed_titles(site("feed.xml")),
            (std::vector<std::string>{"NEW", "LAST DAY", "ANCIENT"}));
  // Nothing of the door directory changed.
  EXPECT_EQ(door.read("AD01.dat").size(), 4 * kAdRecordSize);
}

// The cases sit on both sides of each page boundary: 50 ads fill one page, 51 open a second, and 0
// still give one. All ads share a date, so the order rests on their place in the file alone, the
// later ad first.
TEST_F(WebExportTest, PagesOfFiftyNewestFirst) {
  const struct {
    int ads;
    int pages;
  } cases[] = {{0, 1}, {1, 1}, {50, 1}, {51, 2}, {100, 2}, {101, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ads);
    // add_ads appends to what the file holds, so without this the ads of the last round would be
    // counted again.
    door.remove("AD01.dat");
    std::vector<AdRecord> ads;
    for (int i = 1; i <= c.ads; ++i) ads.push_back(web_ad(numbered(i), "20261220"));
    add_ads(1, ads);
    ASSERT_EQ(run(), kUtilityDone) << diagnostics();

    // Runs down across all the pages of a round. With 51 ads, page 1 must hold min(50, 51) = 50
    // titles, 51 down to 2, and page 2 must hold min(50, 1) = 1. Ending at 0 shows that no ad was
    // skipped or repeated.
    int next = c.ads;  // the newest comes first
    for (int page = 1; page <= c.pages; ++page) {
      const std::string html = site(category_page_file(1, page));
      const std::vector<std::string> titles = article_titles(html);
      ASSERT_EQ(titles.size(), static_cast<size_t>(std::min(kAdsPerPage, next))) << page;
      for (const std::string& title : titles) EXPECT_EQ(title, numbered(next--));
      // Each link stands twice on a page that has such a neighbour, and not at all on the first
      // page (newer) or the last (older).
      EXPECT_EQ(occurrences(html, "&larr; newer</a>"), page > 1 ? 2 : 0) << page;
      EXPECT_EQ(occurrences(html, "older &rarr;</a>"), page < c.pages ? 2 : 0) << page;
      if (page > 1) {
        EXPECT_NE(html.find("href=\"" + category_page_file(1, page - 1) + "\""), std::string::npos);
      }
    }
    EXPECT_EQ(next, 0);
    EXPECT_FALSE(site_has(category_page_file(1, c.pages + 1)));
    // The "<" after "1 ad" keeps the singular from also matching a text such as "1 ads".
    EXPECT_NE(site("index.html")
                  .find(c.ads == 0   ? "no ads"
                        : c.ads == 1 ? "1 ad<"
                                     : std::to_string(c.ads) + " ads"),
              std::string::npos);
  }
}

TEST_F(WebExportTest, TheFeedHoldsTheNewestFiftyOfTheWholeBoard) {
  // One ad a day for the last 30 days in categories 1 and 4 (so that dates
  // tie across categories), an expired one in 1, five of today in 2.
  auto days_back = [](int k) { return k <= 20 ? date_2026(12, 21 - k) : date_2026(11, 51 - k); };
  std::vector<AdRecord> one{web_ad("ONE EXPIRED", "20261101")}, four, two;
  for (int k = 29; k >= 0; --k) {
    one.push_back(web_ad("ONE " + numbered(k), days_back(k)));
    four.push_back(web_ad("FOUR " + numbered(k), days_back(k)));
  }
  for (int i = 0; i < 5; ++i) two.push_back(web_ad("TWO " + numbered(i), "20261221"));
  add_ads(1, one);
  add_ads(4, four);
  add_ads(2, two);
  ASSERT_EQ(run(), kUtilityDone) << diagnostics();

  // What the feed should hold: every live ad, newest date first; on one
  // date the lower category, then the later ad.
  struct Expected {
    std::string date;
    int category;
    int place;
    std::string title;
  };
  std::vector<Expected> all;
  for (size_t i = 0; i < one.size(); ++i) {
    if (age_in_days(one[i].date, CivilDate{2026, 12, 21}) <= 30) {
      all.push_back({one[i].date, 1, static_cast<int>(i), one[i].title});
    }
  }
  for (size_t i = 0; i < four.size(); ++i) {
    all.push_back({four[i].date, 4, static_cast<int>(i), four[i].title});
  }
  for (size_t i = 0; i < two.size(); ++i) {
    all.push_back({two[i].date, 2, static_cast<int>(i), two[i].title});
  }
  std::sort(all.begin(), all.end(), [](const Expected& a, const Expected& b) {
    if (a.date != b.date) return a.date > b.date;
    if (a.category != b.category) return a.category < b.category;
    return a.place > b.place;
  });
  ASSERT_GT(all.size(), 50u);
  std::vector<std::string> expected;
  for (size_t i = 0; i < 50; ++i) expected.push_back(all[i].title);
  const std::string feed = site("feed.xml");
  EXPECT_EQ(feed_titles(feed), expected);

  // An entry links to its ad's page, as the category's list does.
  const std::string newest_four = four.back().title;
  const size_t entry = feed.find("<title>" + newest_four + "</title>");
  ASSERT_NE(entry, std::string::npos);
  const std::string link = ad_links(feed.substr(entry)).at(0);
  EXPECT_EQ(ad_links(site("category-04.html")).at(0), link);
  EXPECT_EQ(article_titles(site(link)), std::vector<std::string>{});  // a page, not a list
  EXPECT_NE(site(link).find("<h2 class=\"accent\">" + newest_four + "</h2>"), std::string::npos);
  EXPECT_NE(feed.find("<updated>2026-12-21T00:00:00Z</updated>"), std::string::npos);

  // Each category's feed holds its own newest, newest first.
  std::vector<std::string> newest_of_four;
  for (size_t i = four.size(); i-- > 0;) newest_of_four.push_back(four[i].title);
  EXPECT_EQ(feed_titles(site("category-04.xml")), newest_of_four);
  EXPECT_EQ(feed_titles(site("category-02.xml")),
            (std::vector<std::string>{"TWO AD 004", "TWO AD 003", "TWO AD 002", "TWO AD 001",
                                      "TWO AD 000"}));
  EXPECT_NE(site("category-04.html")
                .find("<link rel=\"alternate\" type=\"application/atom+xml\" title=\"JOBS &amp; "
                      "WORK &middot; ZOBEK Test BBS classified ads\" href=\"category-04.xml\">"),
            std::string::npos);
}

TEST_F(WebExportTest, FeedIdsStayTheSameAcrossACompaction) {
  AdRecord gone = web_ad("GONE", "20261210", "ANN");
  gone.deleted = 1;
  // Two ads of one seller on one day, around others that the compaction
  // drops, so that every record moves.
  AdRecord edited = web_ad("SECOND SAME DAY", "20261215");
  add_ads(1, {web_ad("EXPIRED", "20261001"), gone, web_ad("FIRST SAME DAY", "20261215"), gone,
              edited, web_ad("OTHER SELLER", "20261215", "ANN")});
  ASSERT_EQ(run(), kUtilityDone) << diagnostics();
  const std::map<std::string, std::string> before = feed_ids_by_title(site("feed.xml"));
  ASSERT_EQ(before.size(), 3u);
  std::set<std::string> distinct;
  for (const auto& [title, id] : before) distinct.insert(id);
  EXPECT_EQ(distinct.size(), 3u);

  FakePlatform sysop;
  sysop.has_console = false;
  sysop.clock.start = platform.clock.start;
  ASSERT_EQ(run_utility(sysop, door.dir()), kUtilityDone);
  ASSERT_EQ(door.size("AD01.dat"), static_cast<int64_t>(3 * kAdRecordSize));

  // An edit changes what the ad says, never its seller or date; the ad is
  // known again as long as it keeps more of its fields than it changes.
  std::string file = door.read("AD01.dat");
  edited.title = "EDITED TITLE";
  file.replace(kAdRecordSize, kAdRecordSize, stored(edited));
  door.write("AD01.dat", file);

  ASSERT_EQ(run(), kUtilityDone) << diagnostics();
  std::map<std::string, std::string> after = feed_ids_by_title(site("feed.xml"));
  EXPECT_EQ(after["FIRST SAME DAY"], before.at("FIRST SAME DAY"));
  EXPECT_EQ(after["EDITED TITLE"], before.at("SECOND SAME DAY"));
  EXPECT_EQ(after["OTHER SELLER"], before.at("OTHER SELLER"));
}

TEST_F(WebExportTest, SellerAndPhoneOnlyWhenTheSysopAsks) {
  AdRecord ad = web_ad("BIKE", "20261220", "JOHN SECRETNAME");
  ad.phone = "555-0199";
  ad.extra = "X12";
  add_ads(1, {ad});
  const struct {
    bool seller, phone;
  } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.seller) + std::to_string(c.phone));
    options.show_seller = c.seller;
    options.show_phone = c.phone;
    ASSERT_EQ(run(), kUtilityDone) << diagnostics();
    std::string everything;
    // Searching every file of the site together catches a name or number that slips into the feed
    // or the index as well as the category page.
    for (const auto& [name, bytes] : site_files()) everything += bytes;
    EXPECT_EQ(everything.find("SECRETNAME") != std::string::npos, c.seller);
    EXPECT_EQ(everything.find("555-0199") != std::string::npos, c.phone);
    // The extra field has no option of its own; it appears and disappears with the phone.
    EXPECT_EQ(everything.find("X12") != std::string::npos, c.phone);
  }
  // The site on disk is still that of the last case, with both options on.
  const std::string page = site("category-01.html");
  EXPECT_NE(page.find("<p class=\"contact seller\">Seller: JOHN SECRETNAME</p>"),
            std::string::npos);
  EXPECT_NE(page.find("<p class=\"contact phone\">Phone: 555-0199 &middot; Extra: X12</p>"),
            std::string::npos);
}

TEST_F(WebExportTest, EveryAdAnswersOnTheBoardWhenItsAddressIsGiven) {
  add_ads(1, {web_ad("BIKE", "20261220")});
  add_ads(2, {web_ad("WANT", "20261220")});
  const std::string bike = ad_links(site_after_run("category-01.html")).at(0);
  EXPECT_EQ(site(bike).find("Answer this ad"), std::string::npos);

  // The link names the ad, so that the caller finds it on the board; a
  // web terminal gets a second link.
  const std::string telnet =
      "<a href=\"telnet://bbs.example.org:23\">Answer this ad on ZOBEK Test BBS: look in FOR "
      "SALE for &ldquo;BIKE&rdquo;</a>";
  const std::string web = "<a href=\"https://bbs.example.org/term\">Answer it in the board&#39;s "
                          "web terminal</a>";
  const struct {
    std::string board_url, web_url, expected;
  } cases[] = {
      {"telnet://bbs.example.org:23", "", "<p class=\"answer\">" + telnet + "</p>"},
      {"telnet://bbs.example.org:23", "https://bbs.example.org/term",
       "<p class=\"answer\">" + telnet + "<span class=\"sep\"> &middot; </span>" + web + "</p>"},
      {"", "https://bbs.example.org/term",
       "<p class=\"answer\"><a href=\"https://bbs.example.org/term\">Answer this ad on ZOBEK Test "
       "BBS: look in FOR SALE for &ldquo;BIKE&rdquo;</a></p>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.board_url + " " + c.web_url);
    options.board_url = c.board_url;
    options.board_web_url = c.web_url;
    ASSERT_EQ(run(), kUtilityDone);
    EXPECT_NE(site(bike).find(c.expected), std::string::npos) << site(bike);
    EXPECT_EQ(occurrences(site(bike), "class=\"answer\""), 1);
  }
  const std::string want = ad_links(site("category-02.html")).at(0);
  EXPECT_NE(site(want).find("look in WANTED TO BUY for &ldquo;WANT&rdquo;"), std::string::npos);
}

TEST_F(WebExportTest, FarAdsShowTheirHomeBoard) {
  const struct {
    std::string seller, shown;
  } cases[] = {
      {"ANN LEE@2:250/1", "from 2:250/1"},
      {"BOB@21:1/100.7", "from 21:1/100.7"},
      {"JOHN DOE", ""},
      {"ME@HOME", ""},
      {"X@2:250", ""},
      {"X@2:250/1x", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seller);
    door.remove("AD01.dat");
    add_ads(1, {web_ad("FAR", "20261220", c.seller)});
    const std::string list = site_after_run("category-01.html");
    const std::string page = site(ad_links(list).at(0));
    for (const std::string& html : {list, page}) {
      if (c.shown.empty()) {
        EXPECT_EQ(html.find("class=\"home\""), std::string::npos);
      } else {
        EXPECT_NE(html.find("<span class=\"home\">" + c.shown + "</span>"), std::string::npos);
      }
      EXPECT_EQ(html.find("ANN LEE"), std::string::npos) << "no seller without --show-seller";
    }
  }
}

TEST_F(WebExportTest, HostileTextStaysTextInPagesAndFeed) {
  AdRecord ad = web_ad("<script>x</script>", "20261220");
  ad.description[0] = "\"><img src=x onerror=alert(1)>";
  ad.description[1] = "@X0CRED\x01\x1b[5m \xb0\xdb";
  ad.price = "1&2";
  add_ads(1, {ad});
  door.write_lines("ZOBEK.CNF", {"",
                                 "<b>Board</b> \x81"
                                 "ber",
                                 "", "30"});
  ASSERT_EQ(run(), kUtilityDone) << diagnostics();
  for (const std::string name : {"category-01.html", "index.html", "feed.xml", "category-01.xml",
                                 "404.html"}) {
    std::string bytes = site(name);
    // The site's own script is the one the index loads.
    const std::string own = "<script src=\"search.js\" defer></script>\n";
    if (name == std::string("index.html")) {
      ASSERT_EQ(occurrences(bytes, own), 1);
      bytes.erase(bytes.find(own), own.size());
    }
    EXPECT_EQ(bytes.find("<script"), std::string::npos) << name;
    EXPECT_EQ(bytes.find("<img"), std::string::npos) << name;
    EXPECT_EQ(bytes.find("<b>"), std::string::npos) << name;
    EXPECT_EQ(bytes.find('\x1b'), std::string::npos) << name;
    EXPECT_NE(bytes.find("&lt;b&gt;Board&lt;/b&gt; \u00fcber"), std::string::npos) << name;
  }
  const std::string page = site("category-01.html");
  EXPECT_EQ(article_titles(page), std::vector<std::string>{"&lt;script&gt;x&lt;/script&gt;"});
  const std::string own = site(ad_links(page).at(0));
  EXPECT_NE(own.find("<h2 class=\"accent\">&lt;script&gt;x&lt;/script&gt;</h2>"),
            std::string::npos);
  EXPECT_NE(own.find("<title>&lt;script&gt;x&lt;/script&gt; &middot; FOR SALE &middot; "),
            std::string::npos);
  EXPECT_NE(page.find("<span class=\"price\">$1&amp;2</span>"), std::string::npos);
  EXPECT_NE(page.find("&quot;&gt;&lt;img src=x onerror=alert(1)&gt;\nRED[5m \u2591\u2588</p>"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
                      "'none'; style-src 'self'; base-uri 'none'; form-action 'none'\">"),
            std::string::npos);
  EXPECT_NE(site("feed.xml").find("<title>&lt;script&gt;x&lt;/script&gt;</title>"),
            std::string::npos);
}

TEST_F(WebExportTest, TheSameDirectoryAndClockGiveTheSameBytes) {
  std::vector<AdRecord> ads;
  for (int i = 1; i <= 120; ++i) ads.push_back(web_ad(numbered(i), date_2026(12, 1 + i % 20)));
  add_ads(1, ads);
  add_ads(4, {web_ad("JOB", "20261219"), web_ad("JOB", "20261219")});
  ASSERT_EQ(run(), kUtilityDone);
  const auto first = site_files();
  ASSERT_EQ(run(), kUtilityDone);
  EXPECT_EQ(site_files(), first);

  TempDir other;
  options.web_dir = other.file("elsewhere");
  ASSERT_EQ(run(), kUtilityDone);
  EXPECT_EQ(tree_snapshot(other.file("elsewhere")), first);
  // The three pages of 1, one of 2 and 4, their feeds; index, feed, 404,
  // style and mark; an ad page each, the two same-day ads of one seller
  // apart; and the search's files.
  int search_files = 0;
  for (const auto& [name, bytes] : first) search_files += name.rfind("search", 0) == 0;
  EXPECT_EQ(first.size() - static_cast<size_t>(search_files), 5 + 3 + 5 + 122u);
}

TEST_F(WebExportTest, TheLogTellsStartAndResult) {
  add_ads(1, {web_ad("BIKE", "20261220"), web_ad("CHAIR", "20261220")});
  ASSERT_EQ(run(), kUtilityDone);
  ASSERT_EQ(log.events.size(), 2u);
  EXPECT_EQ(log.events[0], "web export to " + options.web_dir + " started");
  EXPECT_EQ(log.events[1],
            "web export to " + options.web_dir +
                " done: 2 ads on 4 pages, 2 in the feed, 21 files written, 0 unchanged, 0 ms");
  EXPECT_TRUE(platform.diagnostics.empty());
  EXPECT_TRUE(platform.printed.empty());
}

}  // namespace
}  // namespace zobek::test
