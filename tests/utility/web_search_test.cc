// SPDX-License-Identifier: GPL-2.0-or-later
// The search index of the web export: the words as the script takes them,
// the files a query loads, the same files whether the words waited in
// memory or in scratch files, and no byte of an ad that could end a field
// or a line of them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "shared/text.h"
#include "tests/utility/web_fixture.h"
#include "utility/web/search_index.h"
#include "utility/web/site_folder.h"

namespace zobek::test {
namespace {

TEST(SearchWordsTest, WordsAndTheirFiles) {
  const struct {
    std::string text;
    std::vector<std::string> words;
    std::vector<std::string> buckets;
  } cases[] = {
      {"486DX2 Computer, 8 MB RAM!", {"486dx2", "computer", "mb", "ram"}, {"48", "co", "mb", "ra"}},
      {"a b-c  x", {}, {}},
      {"\xc3\x87" "a va \xc3\x9f" "er", {"\xc3\x87" "a", "va", "\xc3\x9f" "er"}, {"_", "va", "_"}},
      {"e\xc3\xa9t\xc3\xa9 USB2.0", {"e\xc3\xa9t\xc3\xa9", "usb2", "0"}, {"_", "us"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> words = search_words(c.text);
    // "0" is one byte: no word.
    std::vector<std::string> expected;
    for (const std::string& w : c.words) {
      if (w.size() >= 2) expected.push_back(w);
    }
    EXPECT_EQ(words, expected);
    std::vector<std::string> buckets;
    for (const std::string& w : words) buckets.push_back(search_bucket(w));
    EXPECT_EQ(buckets, c.buckets);
  }
}

class WebSearchTest : public WebExportTest {
 protected:
  std::map<std::string, std::string> search_files() const {
    std::map<std::string, std::string> files;
    for (const auto& [name, bytes] : site_files()) {
      if (name.rfind("search/", 0) == 0) files[name] = bytes;
    }
    return files;
  }
};

TEST_F(WebSearchTest, TheIndexHoldsWhatThePagesShow) {
  AdRecord bike = web_ad("Red BIKE", "20261219", "JOHN SECRETNAME");
  bike.description = {"Three gears,\tred", "", "@X0Cshiny\x01", "", "", ""};
  bike.price = "50\t5";
  bike.phone = "555-0199";
  add_ads(1, {web_ad("CHAIR", "20261218"), bike});
  add_ads(4, {web_ad("COOK", "20261217")});
  ASSERT_EQ(run(), kUtilityDone) << diagnostics();
  const auto files = search_files();
  const std::string list = site("category-01.html");
  const std::string bike_id = ad_links(list).at(0).substr(3, 36);
  const std::string chair_id = ad_links(list).at(1).substr(3, 36);

  // Places count from the oldest: the chair 1, the bike 2.
  EXPECT_EQ(files.at("search/a-1-0.txt"), "2\t" + bike_id + "\tRed BIKE\t505\t12/19/2026\n1\t" +
                                             chair_id + "\tCHAIR\t10\t12/18/2026\n");
  EXPECT_EQ(files.at("search/categories.txt"), "1\tFOR SALE\n2\tWANTED TO BUY\n4\tJOBS & WORK\n");
  EXPECT_NE(files.at("search/w-re.txt").find("red\t1.2\n"), std::string::npos);
  EXPECT_EQ(occurrences(files.at("search/w-re.txt"), "red\t1.2\n"), 1) << "once an ad";
  EXPECT_EQ(files.at("search/w-sh.txt"), "shiny\t1.2\n");
  EXPECT_EQ(files.at("search/w-co.txt"), "cook\t4.1\n");
  EXPECT_EQ(files.at("search/w-th.txt"), "three\t1.2\n");
  // Nothing the pages do not show without the sysop's say-so.
  for (const auto& [name, bytes] : files) {
    EXPECT_EQ(bytes.find("SECRETNAME"), std::string::npos) << name;
    EXPECT_EQ(bytes.find("secretname"), std::string::npos) << name;
    EXPECT_EQ(bytes.find("555"), std::string::npos) << name;
  }
}

TEST_F(WebSearchTest, WordsThatWaitOnTheDiskGiveTheSameIndex) {
  std::vector<AdRecord> ads;
  for (int i = 0; i < 2500; ++i) {
    AdRecord ad = web_ad("ITEM " + std::to_string(i), "20261219");
    ad.description[1] = "word" + std::to_string(i % 37) + " colour" + std::to_string(i % 5);
    ads.push_back(ad);
  }
  // The index in memory, and through scratch files a few hundred bytes
  // long; the second time over a working copy that holds the first.
  const auto build = [&](size_t limit, size_t part) {
    std::string error, warning;
    SiteFolder folder(posix_file_system(), out.file("site"));
    EXPECT_EQ(folder.begin(&error), SiteFolder::Start::kReady) << error;
    EXPECT_TRUE(folder.make_subfolder(kSearchFolder, &error)) << error;
    SearchIndex index(folder, DateFormat::kMdy, limit, part);
    index.start_category(CategoryView{1, "@X0EFOR SALE", "@X0E"});
    for (int i = 2499; i >= 0; --i) {
      const std::string id = "00000000-0000-8000-8000-" + zero_padded(i, 12);
      EXPECT_TRUE(index.add(ads[static_cast<size_t>(i)], id, i + 1, &error)) << error;
    }
    EXPECT_TRUE(index.end_category(&error) && index.finish(&error)) << error;
    EXPECT_TRUE(folder.commit(&error, &warning)) << error;
    return search_files();
  };
  const auto in_memory = build(4 << 20, kWordPart);
  EXPECT_TRUE(in_memory.count("search/a-1-2.txt"));  // places 2000 to 2500
  EXPECT_EQ(occurrences(in_memory.at("search/w-wo.txt"), "\n"), 2500);
  for (size_t limit : {300, 5000}) {
    SCOPED_TRACE(limit);
    const auto spilled = build(limit, kWordPart);
    EXPECT_EQ(spilled, in_memory);
    EXPECT_FALSE(out.exists("site/search/w-wo.part")) << "scratch files are not the site's";
    EXPECT_FALSE(out.exists("site.zobek-new/search/w-wo.part"));
  }

  // Cut into parts of about 1000 bytes, at line ends, in the same order,
  // whether the words waited on the disk or not.
  for (size_t limit : {size_t{300}, size_t{4} << 20}) {
    SCOPED_TRACE(limit);
    const auto parts = build(limit, 1000);
    std::string joined;
    int count = 0;
    for (int part = 0; parts.count(word_part_file("wo", part)) > 0; ++part, ++count) {
      const std::string& bytes = parts.at(word_part_file("wo", part));
      EXPECT_EQ(bytes.back(), '\n') << part;
      EXPECT_LT(bytes.size(), 1000u + 20u) << part;
      joined += bytes;
    }
    EXPECT_EQ(joined, in_memory.at("search/w-wo.txt"));
    EXPECT_GT(count, 30);
  }
}

}  // namespace
}  // namespace zobek::test
