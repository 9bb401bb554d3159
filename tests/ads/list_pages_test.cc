// SPDX-License-Identifier: GPL-2.0-or-later
// The list of a search over all categories: each entry with its category,
// the header's count of the ads found so far, and P back over the pages
// shown, each read again from where its search started and nowhere else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/ads/view_ads.h"
#include "platform/file_system.h"
#include "tests/ads/stored_ads.h"
#include "tests/harness/faulty_file_system.h"
#include "tests/harness/screen_assert.h"
#include "tests/harness/session_fixture.h"

namespace zobek::test {
namespace {

// The reads of the file `name` among the file system's calls from `from` on,
// each as "@offset".
std::vector<std::string> reads_of(const FaultyFileSystem& fs, size_t from,
                                  const std::string& name) {
  std::vector<std::string> out;
  const std::vector<std::string>& log = fs.log();
  for (size_t i = from; i < log.size(); ++i) {
    const std::string& line = log[i];
    if (line.find(" read ") == std::string::npos ||
        line.find("/" + name + " @") == std::string::npos) {
      continue;
    }
    out.push_back(line.substr(line.find(" @") + 1, line.find(" +") - line.find(" @") - 1));
  }
  return out;
}

TEST_F(SessionTest, PagesOfAllCategoriesGoBackReadingOnlyThePageAgain) {
  for (int n = 1; n <= kCategoryCount; ++n) s.categories[n].name = "CATEGORY " + std::to_string(n);
  std::vector<AdRecord> forty;
  for (int i = 1; i <= 40; ++i) forty.push_back(test_ad("JANE ROE", "Ad " + two_places(i)));
  write_ads(started.door, 3, forty);
  write_ads(started.door, 5, {test_ad("JOHN DOE", "Fifth")});
  FaultyFileSystem fs(posix_file_system());
  const DoorDir recorded(started.door.path(), &fs);
  DoorSession session{kit(), recorded};
  session.categories = s.categories;

  VirtualScreen one, two, three, five, back3, back2, back1;
  size_t mark = 0;
  std::vector<std::string> reread3, reread2, reread1;
  const auto since_mark = [&](std::vector<std::string>* into) {
    return [&, into] { *into = reads_of(fs, mark, "AD03.dat"); };
  };
  caller().type("\r").snapshot(&one).type("C").snapshot(&two).type("C").snapshot(&three);
  caller().type("C").snapshot(&five).then([&] { mark = fs.log().size(); }).type("P");
  caller().then(since_mark(&reread3)).snapshot(&back3).then([&] { mark = fs.log().size(); });
  // Page Up goes back as P does.
  caller().key("\x1b[5~").then(since_mark(&reread2)).snapshot(&back2);
  caller().then([&] { mark = fs.log().size(); }).type("B").then(since_mark(&reread1));
  caller().snapshot(&back1).type("Q");
  view_ads(session);
  EXPECT_TRUE(caller().script_done());

  EXPECT_SCREEN(one, 44, 2, "Ads 1-15 (15 found so far)");
  EXPECT_SCREEN(one, 43, 3, " 1. 03 Ad  1");
  EXPECT_SCREEN(one, 47, 3, "03", "@X03");
  EXPECT_SCREEN(one, 46, 18, "P revious page", "@X01");
  EXPECT_SCREEN(two, 44, 2, "Ads 16-30 (30 found so far)");
  EXPECT_SCREEN(two, 43, 3, " 1. 03 Ad 16");
  EXPECT_SCREEN(two, 46, 18, "P revious page", "@X0A");
  EXPECT_SCREEN(three, 44, 2, "Ads 31-40 (40 found so far)");
  EXPECT_SCREEN(three, 43, 12, "10. 03 Ad 40");
  EXPECT_SCREEN(five, 44, 2, "Ads 41-41 (41 found so far)");
  EXPECT_SCREEN(five, 43, 3, " 1. 05 Fifth");
  EXPECT_SCREEN(five, 1, 5, " 5.", "@X09");
  EXPECT_SCREEN(five, 1, 3, " 3.", "@X0F");

  // Back into category 3: its last page, read from its 31st ad.
  EXPECT_SCREEN(back3, 43, 3, " 1. 03 Ad 31");
  EXPECT_SCREEN(back3, 43, 13, std::string(36, ' '));
  EXPECT_SCREEN(back3, 44, 2, "Ads 31-40 (41 found so far)");
  EXPECT_SCREEN(back3, 1, 3, " 3.", "@X09");
  EXPECT_SCREEN(back3, 1, 5, " 5.", "@X0F");
  const std::string record_size = std::to_string(kAdRecordSize);
  EXPECT_EQ(reread3, (std::vector<std::string>{"@" + std::to_string(30 * kAdRecordSize)}));
  EXPECT_SCREEN(back2, 43, 3, " 1. 03 Ad 16");
  EXPECT_SCREEN(back2, 44, 2, "Ads 16-30 (41 found so far)");
  EXPECT_EQ(reread2, (std::vector<std::string>{"@" + std::to_string(15 * kAdRecordSize)}));
  EXPECT_SCREEN(back1, 43, 3, " 1. 03 Ad  1");
  EXPECT_SCREEN(back1, 46, 18, "P revious page", "@X01");
  EXPECT_EQ(reread1, (std::vector<std::string>{"@0"}));
}

}  // namespace
}  // namespace zobek::test
