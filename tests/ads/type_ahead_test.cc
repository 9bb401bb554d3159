// SPDX-License-Identifier: GPL-2.0-or-later
// Keys that arrive together, through the real door: a burst or a paste fills
// the fields and lines of one form in order, as typing does, and what is
// left when the form ends never answers the question that follows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "door/ads/ad_files.h"
#include "shared/records.h"
#include "tests/ads/card_screen.h"
#include "tests/ads/stored_ads.h"
#include "tests/harness/door_fixture.h"
#include "tests/harness/record_bytes.h"
#include "tests/harness/screen_assert.h"

namespace zobek::test {
namespace {

class TypeAheadTest : public ::testing::Test {
 protected:
  TypeAheadTest() { run.door.write("ADCRD.SCR", test_card_screen()); }

  ScriptedLine& caller() { return run.caller(); }
  std::vector<AdRecord> stored(int category) {
    if (!run.door.exists(ad_file_name(category))) return {};
    return ads_in(run.door.read(ad_file_name(category)));
  }
  long bells() const { return std::count(caller_sent().begin(), caller_sent().end(), '\a'); }
  const std::string& caller_sent() const { return run.platform.caller.sent; }

  DoorRun run;
};

TEST_F(TypeAheadTest, APastedAdFillsEveryFieldAndLineInOrder) {
  // The card is up; the whole ad comes in one burst, as a paste does, with
  // the line ends of a text file.
  VirtualScreen asked;
  caller().type("P").type("3\r");
  caller().key(
      "Oak table\r\n555-1234\r\nX1\r\n100\r\nSolid oak, six chairs.\r\nCollect only.\r\n"
      "\r\n");
  caller().snapshot(&asked).type("S").type("Q");
  run.run();

  const std::vector<AdRecord> ads = stored(3);
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_EQ(ads[0].title, "Oak table");
  EXPECT_EQ(ads[0].phone, "555-1234");
  EXPECT_EQ(ads[0].extra, "X1");
  EXPECT_EQ(ads[0].price, "100");
  EXPECT_EQ(ads[0].description[0], "Solid oak, six chairs.");
  EXPECT_EQ(ads[0].description[1], "Collect only.");
  EXPECT_EQ(ads[0].description[2], "");
  EXPECT_SCREEN(asked, 28, 21, "S ave  E dit  A bort");
  EXPECT_EQ(bells(), 0);
}

TEST_F(TypeAheadTest, APasteLongerThanTheDescriptionKeepsSixLinesAndRingsForTheRest) {
  std::string paste = "Title\rphone\rx\r1\r";
  for (int i = 1; i <= 8; ++i) paste += "line " + std::to_string(i) + "\r";
  caller().type("P").type("3\r").key(paste).type("S").type("Q");
  run.run();

  const std::vector<AdRecord> ads = stored(3);
  ASSERT_EQ(ads.size(), 1u);
  for (int i = 1; i <= 6; ++i)
    EXPECT_EQ(ads[0].description[static_cast<size_t>(i - 1)], "line " + std::to_string(i));
  EXPECT_EQ(bells(), 1);
}

TEST_F(TypeAheadTest, AWrappedPasteGoesOnOnTheNextLines) {
  // 150 characters without a line end: the word wrap carries each
  // unfinished word on, and not a character is lost.
  std::string text;
  while (text.size() < 150) text += "word" + std::to_string(text.size() % 10) + " ";
  caller().type("P").type("3\r").key("Title\r\r\r\r" + text + "\r\r").type("S").type("Q");
  run.run();

  const std::vector<AdRecord> ads = stored(3);
  ASSERT_EQ(ads.size(), 1u);
  std::string joined;
  // Each wrapped line ends in the blank before the carried word, which the
  // stored field cuts.
  for (const std::string& line : ads[0].description) {
    EXPECT_LE(line.size(), 60u);
    if (!line.empty()) joined += (joined.empty() ? "" : " ") + line;
  }
  std::string trimmed = text;
  while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
  EXPECT_EQ(joined, trimmed);
  EXPECT_FALSE(ads[0].description[2].empty());
}

TEST_F(TypeAheadTest, ABurstNeverAnswersTheSaveQuestion) {
  // The S behind the blank line that ends the description reaches the
  // question before it is asked: it is thrown away with a bell, and the
  // caller's own A afterwards stores nothing.
  VirtualScreen asked;
  caller().type("P").type("3\r").key("Title\r\r\r\r\rS").snapshot(&asked).type("A").type("Q");
  run.run();

  EXPECT_TRUE(stored(3).empty());
  EXPECT_SCREEN(asked, 28, 21, "S ave  E dit  A bort");
  EXPECT_EQ(bells(), 1);
}

TEST_F(TypeAheadTest, KeysTypedBeforeTheCardDoNotFillIt) {
  // The category opens the card: what came with it is thrown away there.
  caller().type("P").key("3\rEarly\r").type("Late title\r\r\r\r\r").type("S").type("Q");
  run.run();
  const std::vector<AdRecord> ads = stored(3);
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_EQ(ads[0].title, "Late title");
}

TEST_F(TypeAheadTest, TheSearchPanelTakesABurstOfOptions) {
  write_ads(run.door, 3,
            {test_ad("JANE ROE", "Oak table", "10", "20261201"),
             test_ad("JANE ROE", "Pine bed", "10", "20261202"),
             test_ad("JANE ROE", "Oak chest", "10", "20261130")});
  VirtualScreen list;
  // Category, date and keyword in one burst, the date's parts typed
  // without a pause, and Enter to accept.
  caller().type("V").key("C3\rS12012026\rK").key("oak\r\r").snapshot(&list).type("Q").type("Q");
  run.run();

  EXPECT_SCREEN(list, 47, 3, "Oak table");
  EXPECT_EQ(list.dump().find("Oak chest"), std::string::npos) << list.dump();
  EXPECT_EQ(list.dump().find("Pine bed"), std::string::npos) << list.dump();
}

}  // namespace
}  // namespace zobek::test
