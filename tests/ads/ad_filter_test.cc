// SPDX-License-Identifier: GPL-2.0-or-later
// The search's filters on stored bytes against the filters on the decoded
// ad: random records (stale bytes behind the texts, length bytes above the
// width, blanks and control characters at the ends, letters of both cases)
// and random filters must give the same answer both ways.
#include "door/ads/ad_filter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "door/ads/ad_files.h"
#include "shared/caller_name.h"
#include "shared/records.h"

namespace zobek {
namespace {

// The filters as the search first applied them, to the decoded ad.
bool reference(const AdBytes& bytes, const std::string& name_filter, const std::string& since_date,
               const std::string& keyword) {
  if (bytes[kAdDeletedOffset] != 0) return false;
  const AdRecord ad = decode_ad(bytes.data());
  if (!name_filter.empty() && !same_caller(ad.seller, name_filter)) return false;
  if (!since_date.empty() && ad.date < since_date.substr(0, 8)) return false;
  if (!keyword.empty() && !keyword_match(ad, keyword)) return false;
  return true;
}

class RandomAds {
 public:
  explicit RandomAds(unsigned seed) : random_(seed) {}

  char character() {
    // ü Ü é É σ Σ and ß, which has one case only.
    static const std::string kAlphabet =
        "abAB ~\x01\x7f"
        "ab\x81\x9a\x82\x90\xe5\xe4\xe1";
    return kAlphabet[random_() % kAlphabet.size()];
  }

  std::string text(size_t max) {
    std::string t;
    const size_t n = random_() % (max + 1);
    for (size_t i = 0; i < n; ++i) t += character();
    return t;
  }

  // Stale bytes in the whole slot, a text over them, and a length byte that
  // is the text's, the width or too large.
  void field(AdBytes& bytes, size_t offset, size_t width) {
    for (size_t i = 1; i <= width; ++i) bytes[offset + i] = static_cast<uint8_t>(character());
    const std::string t = text(width);
    for (size_t i = 0; i < t.size(); ++i) bytes[offset + 1 + i] = static_cast<uint8_t>(t[i]);
    const int form = static_cast<int>(random_() % 4);
    bytes[offset] = static_cast<uint8_t>(form == 0 ? 255 : form == 1 ? width : t.size());
  }

  AdBytes ad() {
    AdBytes bytes{};
    field(bytes, kAdSellerOffset, 3);  // short names, so that some match
    field(bytes, kAdDateOffset, kAdDateWidth);
    field(bytes, kAdTitleOffset, kAdTitleWidth);
    for (size_t i = 0; i < kAdDescriptionLines; ++i) {
      field(bytes, kAdDescriptionOffset + i * (kAdDescriptionWidth + 1), kAdDescriptionWidth);
    }
    field(bytes, kAdPriceOffset, kAdPriceWidth);
    bytes[kAdDeletedOffset] = random_() % 5 == 0 ? 1 : 0;
    return bytes;
  }

  unsigned next() { return random_(); }

 private:
  std::mt19937 random_;
};

TEST(AdFilterTest, StoredBytesGiveTheAnswerOfTheDecodedAd) {
  RandomAds random(7);
  int passed = 0, keyword_hits = 0;
  for (int i = 0; i < 20000; ++i) {
    const AdBytes bytes = random.ad();
    const int which = static_cast<int>(random.next() % 3);
    const std::string name = which == 0 ? random.text(3) : "";
    const std::string since = which == 1 ? random.text(9) : "";
    const std::string keyword = which == 2 ? random.text(3) : "";
    const bool want = reference(bytes, name, since, keyword);
    EXPECT_EQ(AdFilter(name, since, keyword).passes(bytes.data()), want)
        << "ad " << i << " name '" << name << "' since '" << since << "' keyword '" << keyword
        << "'";
    passed += want ? 1 : 0;
    keyword_hits += want && !keyword.empty() ? 1 : 0;
  }
  // Both answers are common, so the comparison means something.
  EXPECT_GT(passed, 2000);
  EXPECT_GT(keyword_hits, 500);
}

TEST(AdFilterTest, AKeywordAcrossTwoLinesOrInTheBlanksBehindATextIsNoMatch) {
  AdRecord ad;
  ad.title = "RED";
  ad.description[0] = "BIKE";
  AdBytes bytes = encode_ad(ad, /*pad=*/false);
  bytes[kAdTitleOffset + 10] = 'X';  // a stale byte behind the title's text
  EXPECT_TRUE(AdFilter("", "", "red").passes(bytes.data()));
  EXPECT_TRUE(AdFilter("", "", "bike").passes(bytes.data()));
  EXPECT_FALSE(AdFilter("", "", "x").passes(bytes.data()));
  EXPECT_FALSE(AdFilter("", "", "BIKE ").passes(bytes.data()));
  const AdBytes padded = encode_ad(ad, /*pad=*/true);
  EXPECT_FALSE(AdFilter("", "", "RED ").passes(padded.data()));  // the padding is no text
}

// The CP437 letters with two cases match in either, first and last letters
// of the keyword included (they steer the scan); a letter never matches
// its plain form, and ß has one case only.
TEST(AdFilterTest, KeywordIgnoresTheCaseOfCp437Letters) {
  AdRecord ad;
  ad.title = "Caf\x82 M\x81ller";  // Café Müller
  ad.description[2] =
      "Z\x81rich, \x9c"
      "40";  // Zürich, £40
  ad.description[5] =
      "Stra\xe1"
      "e \xe5\xe4";  // Straße σΣ
  const struct {
    const char* keyword;
    bool found;
  } cases[] = {
      {"CAF\x90", true},         // CAFÉ
      {"\x90", true},            // É alone
      {"M\x9aLLER", true},       // MÜLLER
      {"\x9aller", true},        // Üller
      {"z\x9aRICH", true},       // zÜRICH
      {"\x81rich, \x9c", true},  // ürich, £
      {"\xe4\xe5", true},        // Σσ
      {"STRA\xe1"
       "E",
       true},  // STRAßE
      {"muller", false},
      {"STRASSE", false},
      {"cafe", false},
  };
  std::vector<uint8_t> run;
  for (int i = 0; i < 40; ++i) {
    AdRecord other;
    other.title = "Oak table";
    const AdBytes bytes = encode_ad(i == 29 ? ad : other, /*pad=*/true);
    run.insert(run.end(), bytes.begin(), bytes.end());
  }
  for (const auto& c : cases) {
    const AdFilter filter("", "", c.keyword);
    EXPECT_EQ(filter.first_passing(run.data(), 40), c.found ? 29u : 40u) << c.keyword;
    EXPECT_EQ(keyword_match(ad, c.keyword), c.found) << c.keyword;
  }
}

// The scan of a whole run of records finds the first one that passes,
// exactly as testing each in turn does: runs of every length (so that the
// vector loop's tail and blocks across records all occur), keywords of one
// to four bytes, letters of both cases and bytes that are no letters.
TEST(AdFilterTest, ScanOfARunFindsTheFirstRecordThatPasses) {
  RandomAds random(11);
  int found = 0;
  for (int round = 0; round < 3000; ++round) {
    const size_t count = random.next() % 9;
    std::vector<uint8_t> run;
    for (size_t i = 0; i < count; ++i) {
      AdBytes bytes = random.ad();
      // Mostly without a match, so that scans run long before one.
      if (random.next() % 4 != 0) {
        for (size_t at = kAdTitleOffset + 1; at < kAdPriceOffset; ++at) {
          if (bytes[at] == 'b' || bytes[at] == 'B') bytes[at] = 'a';
        }
      }
      run.insert(run.end(), bytes.begin(), bytes.end());
    }
    std::string keyword = "b" + random.text(3);
    if (random.next() % 5 == 0) keyword = random.text(2);
    const AdFilter filter("", "", keyword);
    size_t want = 0;
    while (want < count && !filter.passes(run.data() + want * kAdRecordSize)) ++want;
    EXPECT_EQ(filter.first_passing(run.data(), count), want)
        << "round " << round << " keyword '" << keyword << "'";
    found += want < count ? 1 : 0;
  }
  EXPECT_GT(found, 300);
}

// The keyword at every place of every searched field of the middle one of
// three records, and of the last: each is found, whatever block of the
// scan the place falls in.
TEST(AdFilterTest, ScanFindsTheKeywordAtEveryPlace) {
  const std::string word = "Kiwi";
  for (size_t field = 0; field <= kAdDescriptionLines; ++field) {
    const size_t width = field == 0 ? kAdTitleWidth : kAdDescriptionWidth;
    for (size_t place = 0; place + word.size() <= width; ++place) {
      AdRecord ad;
      std::string& text = field == 0 ? ad.title : ad.description[field - 1];
      text = std::string(place, '.') + word + std::string(width - place - word.size(), '.');
      const AdBytes with = encode_ad(ad, /*pad=*/true);
      const AdBytes without = encode_ad(AdRecord{}, /*pad=*/true);
      for (size_t at : {size_t{1}, size_t{2}}) {
        std::vector<uint8_t> run;
        for (size_t i = 0; i < 3; ++i) {
          const AdBytes& b = i == at ? with : without;
          run.insert(run.end(), b.begin(), b.end());
        }
        EXPECT_EQ(AdFilter("", "", "kIWI").first_passing(run.data(), 3), at)
            << "field " << field << " place " << place;
      }
    }
  }
}

// A match in the last bytes of a long run, and one that ends in the run's
// last searched byte.
TEST(AdFilterTest, ScanFindsAMatchAtTheEndOfALongRun) {
  const size_t count = 40;
  std::vector<uint8_t> run;
  AdRecord plain;
  plain.title = "LAMP";
  for (size_t i = 0; i < count; ++i) {
    const AdBytes b = encode_ad(plain, /*pad=*/true);
    run.insert(run.end(), b.begin(), b.end());
  }
  AdRecord last = plain;
  last.description[5] = std::string(56, 'x') + "Zebr";
  const AdBytes b = encode_ad(last, /*pad=*/true);
  std::copy(b.begin(), b.end(), run.end() - kAdRecordSize);
  EXPECT_EQ(AdFilter("", "", "zEBR").first_passing(run.data(), count), count - 1);
  EXPECT_EQ(AdFilter("", "", "ebr").first_passing(run.data(), count), count - 1);
  EXPECT_EQ(AdFilter("", "", "zebra").first_passing(run.data(), count), count);
  EXPECT_EQ(AdFilter("", "", "amp").first_passing(run.data(), count), 0u);
}

}  // namespace
}  // namespace zobek
