// SPDX-License-Identifier: GPL-2.0-or-later
// The addresses of the web export: an ad's page keeps its address while
// other ads come and go and the compaction renumbers the file, a page of
// an ad that is gone goes; category pages numbered around the current one;
// the sitemap and robots.txt with a base URL, split where the protocol
// says; and a re-export that leaves alone every file it would not change.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "shared/text.h"
#include "tests/utility/web_fixture.h"
#include "utility/compact/run_utility.h"
#include "utility/web/pages.h"
#include "utility/web/site_folder.h"
#include "utility/web/sitemap.h"

namespace zobek::test {
namespace {

// The page numbers of a page's first nav: "1 … 4 [5] 6 … 20".
std::string page_numbers(const std::string& html) {
  const size_t from = html.find("<span class=\"numbers\">");
  if (from == std::string::npos) return "";
  std::string numbers = html.substr(from, html.find("</span>", from) - from);
  numbers = std::regex_replace(numbers, std::regex("<strong class=\"current\">([0-9]+)</strong>"),
                               "[$1]");
  numbers = std::regex_replace(numbers, std::regex("<[^>]*>"), "");
  return std::regex_replace(numbers, std::regex("&hellip;"), "\u2026");
}

int64_t files_written(const std::string& log_line) {
  std::smatch m;
  const std::regex written(" ([0-9]+) files written, ([0-9]+) unchanged");
  return std::regex_search(log_line, m, written) ? std::stoll(m[1]) : -1;
}

TEST_F(WebExportTest, AnAdKeepsItsAddressWhileOthersComeAndGo) {
  AdRecord bike = web_ad("BIKE", "20261215");
  AdRecord chair = web_ad("CHAIR", "20261215", "ANN");
  add_ads(1, {web_ad("LAMP", "20261214"), bike, chair, web_ad("SOFA", "20261215")});
  ASSERT_EQ(run(), kUtilityDone) << diagnostics();
  const std::string list = site("category-01.html");
  const std::string bike_page = page_of(list, "BIKE"), chair_page = page_of(list, "CHAIR");
  ASSERT_NE(bike_page, "");
  ASSERT_NE(chair_page, "");
  const std::string bike_bytes = site(bike_page);

  // A hundred new ads, the chair deleted, and a compaction that renumbers
  // every record.
  std::vector<AdRecord> more;
  for (int i = 0; i < 100; ++i) more.push_back(web_ad("NEW " + zero_padded(i, 3), "20261220"));
  add_ads(1, more);
  std::string file = door.read("AD01.dat");
  file[2 * kAdRecordSize + kAdDeletedOffset] = 1;
  door.write("AD01.dat", file);
  ASSERT_EQ(run(), kUtilityDone) << diagnostics();
  FakePlatform sysop;
  sysop.has_console = false;
  sysop.clock.start = platform.clock.start;
  ASSERT_EQ(run_utility(sysop, door.dir()), kUtilityDone);
  ASSERT_EQ(door.size("AD01.dat"), static_cast<int64_t>(103 * kAdRecordSize));
  ASSERT_EQ(run(), kUtilityDone) << diagnostics();

  // Same address, same page; the lists and the feed lead there.
  EXPECT_EQ(site(bike_page), bike_bytes);
  EXPECT_EQ(page_of(site("category-01-3.html"), "BIKE"), bike_page);
  EXPECT_FALSE(site_has(chair_page));
  std::set<std::string> linked;
  for (int page = 1; page <= 3; ++page) {
    for (const std::string& link : ad_links(site(category_page_file(1, page)))) linked.insert(link);
  }
  std::set<std::string> pages;
  for (const auto& [name, bytes] : site_files()) {
    if (name.rfind("ad/", 0) == 0) pages.insert(name);
  }
  EXPECT_EQ(pages, linked) << "a page for every listed ad and for no other";
  EXPECT_EQ(pages.size(), 103u);
}

TEST_F(WebExportTest, CategoryPagesAreNumberedAroundTheCurrentOne) {
  std::vector<AdRecord> ads;
  for (int i = 0; i < 20 * kAdsPerPage; ++i) ads.push_back(web_ad("AD", "20261220"));
  add_ads(1, ads);
  ASSERT_EQ(run(), kUtilityDone) << diagnostics();
  const struct {
    int page;
    std::string numbers;
  } cases[] = {
      {1, "[1] 2 3 \u2026 20"},           {2, "1 [2] 3 4 \u2026 20"},
      {4, "1 2 3 [4] 5 6 \u2026 20"},     {5, "1 \u2026 3 4 [5] 6 7 \u2026 20"},
      {19, "1 \u2026 17 18 [19] 20"},     {20, "1 \u2026 18 19 [20]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    const std::string html = site(category_page_file(1, c.page));
    EXPECT_EQ(page_numbers(html), c.numbers);
    EXPECT_NE(html.find("<p class=\"total\">1000 ads &middot; page " + std::to_string(c.page) +
                        " of 20</p>"),
              std::string::npos);
    const std::string prev = "<link rel=\"prev\" href=\"" + category_page_file(1, c.page - 1) + "\">";
    const std::string next = "<link rel=\"next\" href=\"" + category_page_file(1, c.page + 1) + "\">";
    EXPECT_EQ(html.find(prev) != std::string::npos, c.page > 1);
    EXPECT_EQ(html.find(next) != std::string::npos, c.page < 20);
    EXPECT_EQ(occurrences(html, "<a rel=\"prev\""), c.page > 1 ? 2 : 0);
    EXPECT_EQ(occurrences(html, "<a rel=\"next\""), c.page < 20 ? 2 : 0);
  }
  // One page needs no numbers.
  add_ads(4, {web_ad("COOK", "20261220")});
  ASSERT_EQ(run(), kUtilityDone);
  EXPECT_EQ(site("category-04.html").find("<nav"), std::string::npos);
  EXPECT_NE(site("category-04.html").find("<p class=\"total\">1 ad</p>"), std::string::npos);
}

TEST_F(WebExportTest, TheSitemapAndRobotsNeedTheBaseUrl) {
  add_ads(1, {web_ad("BIKE", "20261220"), web_ad("CHAIR", "20261220", "ANN")});
  ASSERT_EQ(run(), kUtilityDone);
  EXPECT_FALSE(site_has("sitemap.xml"));
  EXPECT_FALSE(site_has("robots.txt"));
  EXPECT_NE(site("feed.xml").find("<link rel=\"self\" href=\"feed.xml\"/>"), std::string::npos);

  options.base_url = "https://bbs.example.org/ads/";
  ASSERT_EQ(run(), kUtilityDone) << diagnostics();
  const std::string base = "https://bbs.example.org/ads/";
  EXPECT_EQ(site("robots.txt"),
            "User-agent: *\nAllow: /\nSitemap: https://bbs.example.org/ads/sitemap.xml\n");
  std::vector<std::string> urls;
  const std::string sitemap = site("sitemap.xml");
  const std::regex loc("<url><loc>([^<]*)</loc></url>");
  for (std::sregex_iterator i(sitemap.begin(), sitemap.end(), loc), end; i != end; ++i) {
    urls.push_back((*i)[1]);
  }
  std::vector<std::string> expected{base + "index.html"};
  const std::string list = site("category-01.html");
  for (const std::string& link : ad_links(list)) expected.push_back(base + link);
  expected.push_back(base + "category-01.html");
  for (int c : {2, 4}) expected.push_back(base + category_page_file(c, 1));
  EXPECT_EQ(urls, expected);
  EXPECT_EQ(sitemap.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<urlset xmlns=\""
                          "http://www.sitemaps.org/schemas/sitemap/0.9\">\n",
                          0),
            0u);

  // The feeds' links and the pages' own addresses are absolute.
  const std::string feed = site("feed.xml");
  EXPECT_NE(feed.find("<link rel=\"self\" href=\"" + base + "feed.xml\"/>"), std::string::npos);
  EXPECT_NE(feed.find("href=\"" + base + ad_links(list).at(0) + "\""), std::string::npos);
  EXPECT_NE(site(ad_links(list).at(0))
                .find("<link rel=\"canonical\" href=\"" + base + ad_links(list).at(0) + "\">"),
            std::string::npos);
  // The page for gone ads leads back from any address.
  EXPECT_NE(site("404.html").find("<a href=\"" + base + "index.html\">All categories</a>"),
            std::string::npos);
}

TEST_F(WebExportTest, TheSitemapIsSplitPastItsLimit) {
  const struct {
    int urls;
    std::vector<std::string> files;
  } cases[] = {
      {0, {"sitemap.xml"}},
      {3, {"sitemap.xml"}},
      {4, {"sitemap-1.xml", "sitemap-2.xml", "sitemap.xml"}},
      {7, {"sitemap-1.xml", "sitemap-2.xml", "sitemap-3.xml", "sitemap.xml"}},
  };
  SiteSettings settings;
  settings.base_url = "http://b.example";
  // Growing and shrinking past the split, each size three times: the third
  // export finds its working copy written for the same URLs, and writes
  // nothing.
  std::vector<int> urls;
  for (const auto& c : {cases[0], cases[0], cases[0], cases[2], cases[2], cases[2], cases[3],
                        cases[3], cases[3], cases[1], cases[1], cases[1], cases[3], cases[3],
                        cases[3]}) {
    SCOPED_TRACE(c.urls);
    std::string error;
    int64_t rewritten = 0;
    {
      SiteFolder folder(posix_file_system(), out.file("site"));
      ASSERT_EQ(folder.begin(&error), SiteFolder::Start::kReady) << error;
      Sitemap sitemap(settings, folder, 3);
      for (int i = 1; i <= c.urls; ++i) {
        ASSERT_TRUE(sitemap.add("p" + std::to_string(i) + ".html", &error)) << error;
      }
      ASSERT_TRUE(sitemap.finish(&error)) << error;
      std::string warning;
      ASSERT_TRUE(folder.commit(&error, &warning)) << error;
      rewritten = folder.written();
    }
    std::vector<std::string> names;
    std::string all;
    for (const auto& [name, bytes] : site_files()) {
      if (name.rfind("sitemap", 0) == 0) names.push_back(name);
      if (name.rfind("sitemap-", 0) == 0) all += bytes;
    }
    EXPECT_EQ(names, c.files);
    urls.push_back(c.urls);
    if (urls.size() >= 3 && urls[urls.size() - 3] == c.urls) {
      EXPECT_EQ(rewritten, 0);
    }
    if (c.files.size() == 1) continue;
    // Each part holds three at most, all of them in order, and the index
    // names the parts.
    for (int i = 1; i <= c.urls; ++i) {
      EXPECT_NE(all.find("<loc>http://b.example/p" + std::to_string(i) + ".html</loc>"),
                std::string::npos);
    }
    const std::string index = site("sitemap.xml");
    EXPECT_NE(index.find("<sitemapindex"), std::string::npos);
    for (size_t part = 1; part < c.files.size(); ++part) {
      EXPECT_NE(index.find("<sitemap><loc>http://b.example/sitemap-" + std::to_string(part) +
                           ".xml</loc></sitemap>"),
                std::string::npos);
      EXPECT_LE(occurrences(site(c.files[part - 1]), "<url>"), 3);
    }
  }
}

// The commit keeps exactly the files written in this export, those of the
// folder that was given room for its names and the others alike, however
// many more came than the room was for.
TEST_F(WebExportTest, TheCommitKeepsExactlyTheFilesWritten) {
  const std::vector<std::vector<std::string>> exports = {
      {"ad/a.html", "ad/b.html", "ad/c.html", "index.html", "old.html", "adx.html", "x/c.html"},
      {"ad/b.html", "ad/d.html", "ad/e.html", "index.html", "new.html", "ad.html"},
      {"ad/e.html", "index.html"},
      {"ad/a.html", "ad/b.html", "adx.html", "x/b.html"},
  };
  // The pages' names held a few at a time (many passes, the folder listed
  // again after each lot removed) or all at once.
  for (const int64_t per_pass : {1, 2, 256 * 1024})
  for (const std::vector<std::string>& names : exports) {
    SCOPED_TRACE(per_pass);
    std::string error, warning;
    {
      SiteFolder folder(posix_file_system(), out.file("site"));
      ASSERT_EQ(folder.begin(&error), SiteFolder::Start::kReady) << error;
      folder.expect_files(kAdFolder);
      folder.set_names_per_pass(per_pass);
      ASSERT_TRUE(folder.make_subfolder(kAdFolder, &error)) << error;
      ASSERT_TRUE(folder.make_subfolder("x", &error)) << error;
      for (const std::string& name : names) {
        ASSERT_TRUE(folder.write_file(name, "<p>" + name + "</p>\n", &error)) << error;
      }
      // A file written and taken out again is not kept.
      ASSERT_TRUE(folder.write_file("ad/dropped.html", "gone\n", &error)) << error;
      folder.drop("ad/dropped.html");
      ASSERT_TRUE(folder.commit(&error, &warning)) << error;
    }
    std::set<std::string> kept;
    for (const auto& [name, bytes] : site_files()) {
      if (name != kSiteMark) kept.insert(name);
    }
    EXPECT_EQ(kept, std::set<std::string>(names.begin(), names.end()));
  }
}

TEST_F(WebExportTest, EveryPageIsInTheBoardsLanguage) {
  add_ads(1, {web_ad("BIKE", "20261220")});
  for (const std::string lang : {"", "de-CH"}) {
    SCOPED_TRACE(lang);
    options.lang = lang;
    const std::string list = site_after_run("category-01.html");
    const std::string expected = "<html lang=\"" + (lang.empty() ? "en" : lang) + "\">";
    for (const std::string& page : {list, site(ad_links(list).at(0)), site("index.html"),
                                    site("404.html")}) {
      EXPECT_NE(page.find(expected), std::string::npos);
    }
  }
}

TEST_F(WebExportTest, AReExportRewritesOnlyWhatChanged) {
  std::vector<AdRecord> ads;
  for (int i = 0; i < 60; ++i) ads.push_back(web_ad("AD " + zero_padded(i, 3), "20261219"));
  add_ads(1, ads);
  add_ads(4, {web_ad("COOK", "20261218")});
  options.base_url = "https://bbs.example.org";
  // The first two exports each fill a folder; from the third on, the
  // working copy is a site of the same ads.
  for (int round = 1; round <= 3; ++round) ASSERT_EQ(run(), kUtilityDone);
  EXPECT_EQ(files_written(log.events.back()), 0) << log.events.back();

  // A new ad in category 1: its page, the two pages of the category (every
  // ad moves down one), its feed, the board's feed, the index, the sitemap,
  // and of the search the ads' lines of its place and the files of its
  // words ("new", "first", "line", "of"). The next export, on the copy
  // before, writes the same.
  add_ads(1, {web_ad("NEW", "20261221")});
  for (int round = 1; round <= 2; ++round) {
    ASSERT_EQ(run(), kUtilityDone);
    EXPECT_EQ(files_written(log.events.back()), 7 + 1 + 4) << log.events.back();
  }
  ASSERT_EQ(run(), kUtilityDone);
  EXPECT_EQ(files_written(log.events.back()), 0) << log.events.back();
}

}  // namespace
}  // namespace zobek::test
