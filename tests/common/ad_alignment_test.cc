// SPDX-License-Identifier: GPL-2.0-or-later
// The alignment of known ads with an ad file on its own: neighbours of one
// seller and day told apart, twins given a record each, renewals found,
// and the same places whatever the batches the ads come in and whatever
// bounds of its memory are crossed (the window, the pairs weighed
// together, the ads waiting), down to a window of two records.
#include "utility/common/ad_alignment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shared/records.h"
#include "shared/text_field.h"
#include "tests/harness/faulty_file_system.h"
#include "tests/harness/record_bytes.h"
#include "tests/harness/temp_dir.h"
#include "utility/common/record_digest.h"

namespace zobek::test {
namespace {

const char* const kFile = "AD03.DAT";

// An ad of JOHN DOE's of 2026-12-20 whose description names its title; a
// price other than 10 is an edit of it.
AdRecord day_ad(const std::string& title, const std::string& price = "10") {
  AdRecord ad;
  ad.seller = "JOHN DOE";
  ad.date = "20261220";
  ad.title = title;
  ad.price = price;
  ad.description[0] = "About " + title;
  return ad;
}

// The ad as known after the last run, at record number at.
KnownAd known(const AdRecord& ad, int64_t at) {
  const std::string record = stored(ad);
  const auto* bytes = reinterpret_cast<const uint8_t*>(record.data());
  KnownAd k;
  k.tag = ad.title;
  k.record_no = at;
  k.digest = ad_digest(bytes);
  k.seller = ad.seller;
  k.date = ad.date;
  k.seen = true;
  k.last_seen = ad_signature(bytes);
  return k;
}

std::string file_of(const std::vector<AdRecord>& ads) {
  std::string file;
  for (const AdRecord& ad : ads) file += stored(ad);
  return file;
}

// The record number of each known ad now, handed over `batch` at a time,
// checking that each place comes in order with that record's bytes.
std::vector<int64_t> aligned(const DoorDir& dir, const std::vector<KnownAd>& ads,
                             const std::string& file, const AlignmentLimits& limits,
                             size_t batch = 1000, FileFailure* failure = nullptr) {
  size_t given = 0;
  std::vector<int64_t> now;
  FileFailure ignored;
  const bool ok = align_known_ads(
      dir, kFile,
      [&](std::vector<KnownAd>* out, FileFailure*) {
        out->clear();
        for (; given < ads.size() && out->size() < batch; ++given) out->push_back(ads[given]);
        return true;
      },
      [&](const KnownAd& ad, int64_t n, const uint8_t* record) {
        EXPECT_EQ(ad.tag, ads[now.size()].tag);
        EXPECT_EQ(record != nullptr, n >= 0);
        if (record != nullptr) {
          EXPECT_EQ(std::string(reinterpret_cast<const char*>(record), kAdRecordSize),
                    file.substr(static_cast<size_t>(n) * kAdRecordSize, kAdRecordSize));
        }
        now.push_back(n);
        return true;
      },
      limits, failure != nullptr ? failure : &ignored);
  if (!ok) now.push_back(-2);  // a failure shows in the places
  return now;
}

// The same in a folder of its own holding the file.
std::vector<int64_t> aligned(const std::vector<KnownAd>& ads, const std::string& file,
                             const AlignmentLimits& limits = {}, size_t batch = 1000) {
  TempDir dir;
  dir.write(kFile, file);
  return aligned(dir.dir(), ads, file, limits, batch);
}

// The bounds of the alignment's memory at their defaults and crossed.
struct Bounds {
  const char* name;
  AlignmentLimits limits;
  size_t batch;
};
const std::vector<Bounds> kBounds = {
    {"the defaults", {}, 1000},
    {"one ad a batch", {}, 1},
    {"a window of two records", {2, size_t{1} << 18, 2048}, 2},
    {"one pair weighed at a time", {8192, 1, 2048}, 1000},
    {"one ad waiting", {8192, size_t{1} << 18, 1}, 3},
    {"all three small", {2, 1, 1}, 1},
};

struct Case {
  const char* name;
  std::vector<AdRecord> file;
  std::vector<int64_t> want;
};

void expect_places(const std::vector<KnownAd>& ads, const std::vector<Case>& cases) {
  for (const Bounds& b : kBounds) {
    for (const Case& c : cases) {
      EXPECT_EQ(aligned(ads, file_of(c.file), b.limits, b.batch), c.want)
          << c.name << ", " << b.name;
    }
  }
}

// The signature: the digests the jobs store (the undated one kept by a
// renewal, changed by an edit) and a hash per field, 0 for an empty one.
TEST(AdAlignmentTest, TheSignatureKeepsTheDigestsAndTellsEmptyFields) {
  AdRecord ad = day_ad("Bike");
  ad.phone = "555-1234";
  const std::string record = stored(ad);
  const auto* bytes = reinterpret_cast<const uint8_t*>(record.data());
  const AdSignature s = ad_signature(bytes);
  EXPECT_EQ(s.digest, ad_digest(bytes));
  AdBytes undated;
  std::copy(bytes, bytes + kAdRecordSize, undated.begin());
  encode_text_field(&undated[kAdDateOffset], kAdDateWidth, "", true);
  EXPECT_EQ(s.undated, ad_digest(undated.data()));
  AdRecord renewed = ad;
  renewed.date = "20261231";
  AdRecord deleted = ad;
  deleted.deleted = 1;
  const AdSignature r = ad_signature(reinterpret_cast<const uint8_t*>(stored(renewed).data()));
  const AdSignature e =
      ad_signature(reinterpret_cast<const uint8_t*>(stored(day_ad("Bike", "11")).data()));
  const AdSignature d = ad_signature(reinterpret_cast<const uint8_t*>(stored(deleted).data()));
  EXPECT_NE(r.digest, s.digest);
  EXPECT_EQ(r.undated, s.undated);
  EXPECT_NE(e.undated, s.undated);
  EXPECT_EQ(d.digest, s.digest);  // the deleted mark is the door's own
  EXPECT_EQ(d.undated, s.undated);
  // phone, extra, title, price, then the lines: extra and lines 2 on empty.
  EXPECT_NE(s.fields[0], 0u);
  EXPECT_EQ(s.fields[1], 0u);
  EXPECT_NE(s.fields[2], 0u);
  EXPECT_NE(s.fields[3], e.fields[3]);
  EXPECT_EQ(s.fields[2], e.fields[2]);
  EXPECT_NE(s.fields[4], 0u);
  for (size_t f = 5; f < s.fields.size(); ++f) EXPECT_EQ(s.fields[f], 0u) << f;
}

// Where a compaction dropped a record of the same seller and day as an
// edited neighbour, each ad goes to the record most like it, never to its
// neighbour's.
TEST(AdAlignmentTest, NeighboursOfOneSellerAndDayAreToldApart) {
  const AdRecord one = day_ad("Bike one"), two = day_ad("Bike two"), three = day_ad("Bike three");
  const AdRecord three_edited = day_ad("Bike three", "5");
  expect_places(
      {known(one, 0), known(two, 1), known(three, 2)},
      {
          {"nothing happened", {one, two, three}, {0, 1, 2}},
          {"the second dropped", {one, three}, {0, -1, 1}},
          {"the second dropped, the third edited", {one, three_edited}, {0, -1, 1}},
          {"the first two dropped, the third edited", {three_edited}, {-1, -1, 0}},
          {"the third edited in place", {one, two, three_edited}, {0, 1, 2}},
          {"all dropped, a new ad of the day appended", {day_ad("Bike four")}, {-1, -1, -1}},
          {"the file emptied", {}, {-1, -1, -1}},
      });
}

// Two ads of the same bytes (a seller who put in one ad twice on a day):
// each is found at or after the one before it, never both on one record,
// and so is a renewed one among them.
TEST(AdAlignmentTest, TwinAdsGetARecordEach) {
  const AdRecord twin = day_ad("Bike twin"), other = day_ad("Bike other");
  AdRecord renewed = twin;
  renewed.date = "20261227";
  AdRecord of_another = renewed;
  of_another.seller = "MARY ROE";
  AdRecord earlier = twin;
  earlier.date = "20261201";
  const AdRecord twin_edited = day_ad("Bike twin", "12");
  expect_places({known(twin, 0), known(twin, 1), known(other, 2)},
                {
                    {"both there", {twin, twin, other}, {0, 1, 2}},
                    {"one of them dropped", {twin, other}, {0, -1, 1}},
                    {"the first renewed", {renewed, twin, other}, {0, 1, 2}},
                    {"the second renewed", {twin, renewed, other}, {0, 1, 2}},
                    {"the first dropped, the second renewed", {renewed, other}, {0, -1, 1}},
                    {"both dropped, the same of another seller", {of_another, other}, {-1, -1, 1}},
                    {"both dropped, the same of an earlier day", {earlier, other}, {-1, -1, 1}},
                    {"both edited alike", {twin_edited, twin_edited, other}, {0, 1, 2}},
                });
}

// Runs of edited and of dropped ads around unchanged ones, longer than the
// small bounds, so that the window fills, the waiting ads are matched
// before it moves on, and the matching takes the first like record: each
// ad keeps its own record.
TEST(AdAlignmentTest, LongRunsOfEditsAndDropsKeepEveryAdItsRecord) {
  std::vector<AdRecord> ads;
  for (int i = 0; i < 12; ++i) ads.push_back(day_ad("Ad " + std::to_string(i)));
  std::vector<KnownAd> known_ads;
  for (size_t i = 0; i < ads.size(); ++i) known_ads.push_back(known(ads[i], int64_t(i)));
  const auto edited = [&](int i) { return day_ad("Ad " + std::to_string(i), "99"); };
  expect_places(known_ads, {
                               {"the first four edited",
                                {edited(0), edited(1), edited(2), edited(3), ads[4], ads[5], ads[6],
                                 ads[7], ads[8], ads[9], ads[10], ads[11]},
                                {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
                               {"the first six dropped (expired)",
                                {ads[6], ads[7], ads[8], ads[9], ads[10], ads[11]},
                                {-1, -1, -1, -1, -1, -1, 0, 1, 2, 3, 4, 5}},
                               {"every other dropped, the rest edited",
                                {edited(0), edited(2), edited(4), edited(6), edited(8), edited(10)},
                                {0, -1, 1, -1, 2, -1, 3, -1, 4, -1, 5, -1}},
                               {"three dropped among edits",
                                {edited(0), edited(1), ads[2], edited(6), ads[7], edited(8),
                                 edited(9), ads[10], ads[11]},
                                {0, 1, 2, -1, -1, -1, 3, 4, 5, 6, 7, 8}},
                               {"all edited, two new ads after",
                                {edited(0), edited(1), edited(2), edited(3), edited(4), edited(5),
                                 edited(6), edited(7), edited(8), edited(9), edited(10), edited(11),
                                 day_ad("New one"), day_ad("New two")},
                                {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
                           });
}

// Past a full window an ad found by nothing but its content (another
// seller's, so no matching can find it) is still found once the ads
// waiting before it have taken their records.
TEST(AdAlignmentTest, AnAdPastAFullWindowIsFoundOnceTheWaitingAdsAreMatched) {
  AdRecord far = day_ad("Far");
  far.seller = "MARY ROE";
  far.date = "20261101";
  const std::vector<KnownAd> ads = {known(day_ad("A"), 0), known(day_ad("B"), 1),
                                    known(day_ad("C"), 2), known(far, 3)};
  const std::vector<AdRecord> file = {day_ad("A", "1"), day_ad("B", "2"), day_ad("C", "3"), far};
  const AlignmentLimits small{2, size_t{1} << 18, 2048};
  EXPECT_EQ(aligned(ads, file_of(file), small), (std::vector<int64_t>{0, 1, 2, 3}));
}

// A failed read of the file stops the alignment with the file's reason.
TEST(AdAlignmentTest, AFailedReadIsAFailureNamingTheFile) {
  TempDir dir;
  const std::vector<AdRecord> file = {day_ad("A"), day_ad("B")};
  dir.write(kFile, file_of(file));
  FaultyFileSystem fs(posix_file_system());
  fs.fail_call_on(kFile, FsCall::kRead, 1);
  FileFailure failure;
  const std::vector<int64_t> now = aligned(DoorDir(dir.path(), &fs), {known(file[0], 0)},
                                           file_of(file), AlignmentLimits{}, 1000, &failure);
  EXPECT_EQ(now, (std::vector<int64_t>{-2}));
  EXPECT_NE(failure.text().find(kFile), std::string::npos) << failure.text();
  EXPECT_NE(failure.text().find("read"), std::string::npos) << failure.text();
}

}  // namespace
}  // namespace zobek::test
