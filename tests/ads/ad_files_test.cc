// SPDX-License-Identifier: GPL-2.0-or-later
// The ad files and DELTRK.DAT as the door reads and writes them, checked
// against the bytes on disk of small fixture files.
#include "door/ads/ad_files.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "shared/deletion_flags_file.h"
#include "shared/records.h"
#include "tests/harness/faulty_file_system.h"
#include "tests/harness/record_bytes.h"
#include "tests/harness/temp_dir.h"

namespace zobek::test {
namespace {

// Leaves record_no and the deleted mark at their defaults: write_ad appends such an ad and the
// search finds it. Tests of a rewrite or a deletion set these fields themselves.
AdRecord make_ad(const std::string& title, const std::string& seller = "Joe Smith",
                 const std::string& date = "20240315") {
  AdRecord ad;
  ad.seller = seller;
  ad.date = date;
  ad.phone = "555-1234";
  ad.extra = "X1";
  ad.title = title;
  ad.description = {"line one", "line two", "", "", "", ""};
  ad.price = "$10";
  ad.category = 3;
  return ad;
}

// The records stand back to back with no header, so ad i of the list starts at byte i *
// kAdRecordSize.
std::string stored_all(const std::vector<AdRecord>& ads) {
  std::string out;
  for (const AdRecord& ad : ads) out += stored(ad);
  return out;
}

// Cuts out record n, counted from 0. substr throws when the file ends before the record's start,
// so tests check the file's size first.
std::string record_of(const std::string& file, size_t n) {
  return file.substr(n * kAdRecordSize, kAdRecordSize);
}

// What one search gave back. The count starts at -1, which no test expects, so a search that
// leaves it unset shows up as a failure.
struct Search {
  AdPage page;
  int32_t position = -1;
  int count = -1;
  DoorError error_number = DoorError{99};
  int16_t error_category = 99;

  // Goes by count and not by the size of the page, whose slots behind the last hit hold no result.
  std::vector<std::string> titles() const {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(page[static_cast<size_t>(i)].title);
    return out;
  }
};

// Runs one search with defaults that filter nothing. The position goes in as the record to start
// from, with -1 for the first, and comes back as the record number of the last ad on the page.
Search search(const TempDir& tmp, int category, int32_t position = -1,
              const std::string& name_filter = "", const std::string& since_date = "",
              const std::string& keyword = "") {
  Search s;
  s.position = position;
  s.error_number = search_ads(tmp.dir(), s.page, name_filter, since_date, keyword, category,
                              s.position, s.count);
  // search_ads returns the error without a category, so the category asked for is filled in here.
  s.error_category = s.error_number == DoorError::kNone ? 0 : static_cast<int16_t>(category);
  return s;
}

// 1 gives "AD 01" and 12 gives "AD 12".
std::string numbered_title(int i) {
  return "AD " + std::string(i < 10 ? "0" : "") + std::to_string(i);
}

// ---- write_ad ---------------------------------------------------------------

TEST(WriteAdTest, FirstAdCreatesTheFileWithTitlePaddedOnDisk) {
  TempDir tmp;
  DoorError error_number = write_ad(tmp.dir(), make_ad("BIKE"));
  ASSERT_EQ(error_number, DoorError::kNone);

  const std::string file = tmp.read("AD03.dat");
  ASSERT_EQ(file.size(), kAdRecordSize);
  // The length byte is the full width of 20 and not the 4 of "BIKE", because the fields of an ad
  // are stored padded with blanks; the seller's 40 below is a full width too.
  EXPECT_EQ(static_cast<uint8_t>(file[kAdTitleOffset]), 20);
  EXPECT_EQ(file.substr(kAdTitleOffset + 1, 20), "BIKE                ");
  EXPECT_EQ(static_cast<uint8_t>(file[kAdSellerOffset]), 40);

  Search s = search(tmp, 3);
  ASSERT_EQ(s.count, 1);
  // The padding on disk is cut again on reading, so the title comes back as it was given.
  EXPECT_EQ(s.page[0].title, "BIKE");
  EXPECT_EQ(s.page[0].seller, "Joe Smith");
  EXPECT_EQ(s.page[0].record_no, 0);
  EXPECT_EQ(s.page[0].category, 3);
}

TEST(WriteAdTest, AppendsAtTheEndAndRewritesInPlace) {
  TempDir tmp;
  std::vector<AdRecord> ads;
  for (int i = 0; i < 5; ++i) ads.push_back(make_ad(numbered_title(i)));
  const std::string before = stored_all(ads);
  tmp.write("AD03.dat", before);
  DoorError error_number = DoorError::kNone;

  AdRecord edited = make_ad("EDITED");
  // Record 3 is the fourth of the five. The file must keep its size, and the bytes before and
  // behind this record must stay as they were.
  edited.record_no = 3;
  error_number = write_ad(tmp.dir(), edited);
  ASSERT_EQ(error_number, DoorError::kNone);
  std::string file = tmp.read("AD03.dat");
  ASSERT_EQ(file.size(), 5 * kAdRecordSize);
  EXPECT_EQ(record_of(file, 3), stored(edited));
  EXPECT_EQ(file.substr(0, 3 * kAdRecordSize), before.substr(0, 3 * kAdRecordSize));
  EXPECT_EQ(record_of(file, 4), record_of(before, 4));

  // This ad has no record number set, so it goes behind the five as record 5.
  error_number = write_ad(tmp.dir(), make_ad("NEW"));
  ASSERT_EQ(error_number, DoorError::kNone);
  file = tmp.read("AD03.dat");
  ASSERT_EQ(file.size(), 6 * kAdRecordSize);
  EXPECT_EQ(record_of(file, 5), stored(make_ad("NEW")));
}

TEST(WriteAdTest, AnEditNeverBringsBackAnAdDeletedMeanwhile) {
  // Two nodes hold the same ad: the janitor deletes it, then the seller
  // saves an edit of the copy he read before.
  TempDir tmp;
  tmp.write("AD03.dat", stored_all({make_ad("ONE"), make_ad("TWO")}));
  // Deleting is an ordinary rewrite of the record with its mark set; the record keeps its place in
  // the file.
  AdRecord deleted = make_ad("TWO");
  deleted.record_no = 1;
  deleted.deleted = 1;
  ASSERT_EQ(write_ad(tmp.dir(), deleted), DoorError::kNone);
  AdRecord edited = make_ad("TWO, CHEAPER");
  edited.record_no = 1;
  ASSERT_EQ(write_ad(tmp.dir(), edited), DoorError::kNone);
  const std::string file = tmp.read("AD03.dat");
  const AdRecord on_disk = decode_ad(reinterpret_cast<const uint8_t*>(file.data() + kAdRecordSize));
  EXPECT_EQ(on_disk.title, "TWO, CHEAPER");
  // The edited copy carries no deleted mark, so write_ad must take the mark from the record on
  // disk and the other fields from the copy. Writing the copy as it stands would put the ad back
  // on sale.
  EXPECT_EQ(on_disk.deleted, 1);
  EXPECT_EQ(record_of(file, 0), stored(make_ad("ONE")));
}

TEST(WriteAdTest, AppendOverwritesATornLastRecord) {
  TempDir tmp;
  // The 100 bytes are less than a record, as a write cut short would leave them.
  tmp.write("AD03.dat", stored_all({make_ad("ONE"), make_ad("TWO")}) + std::string(100, 'x'));
  EXPECT_EQ(search(tmp, 3).titles(), (std::vector<std::string>{"ONE", "TWO"}));

  DoorError error_number = write_ad(tmp.dir(), make_ad("THREE"));
  ASSERT_EQ(error_number, DoorError::kNone);
  // The new ad must start at 2 * kAdRecordSize, the end of the last whole record. Put behind the
  // stray bytes, it would start 100 bytes late and every reader would see it shifted.
  EXPECT_EQ(tmp.size("AD03.dat"), static_cast<int64_t>(3 * kAdRecordSize));
  EXPECT_EQ(search(tmp, 3).titles(), (std::vector<std::string>{"ONE", "TWO", "THREE"}));
}

TEST(WriteAdTest, ReadOnlyAdFileFailsWithItsCategoryAndIsNotReplaced) {
  TempDir tmp;
  const std::string before = stored_all({make_ad("KEEP")});
  tmp.write("AD07.dat", before);
  tmp.make_read_only("AD07.dat");
  AdRecord ad = make_ad("NEW");
  ad.category = 7;
  // search_ads takes a file it cannot open for writing as missing, but write_ad must report it: a
  // new file in its place would lose the ads it holds.
  DoorError error_number = write_ad(tmp.dir(), ad);
  EXPECT_EQ(error_number, DoorError::kAdFile);
  EXPECT_EQ(tmp.read("AD07.dat"), before);
}

TEST(WriteAdTest, RewriteBeyondTheEndFails) {
  TempDir tmp;
  tmp.write("AD03.dat", stored_all({make_ad("ONE")}));
  AdRecord ad = make_ad("FAR");
  // The file holds record 0 alone, so writing record 4 would leave a gap of three records that
  // nobody wrote.
  ad.record_no = 4;
  DoorError error_number = write_ad(tmp.dir(), ad);
  EXPECT_EQ(error_number, DoorError::kAdFile);
  EXPECT_EQ(tmp.size("AD03.dat"), static_cast<int64_t>(kAdRecordSize));
}

// ---- search_ads: paging -------------------------------------------------------

TEST(SearchAdsTest, FortyAdsArePagedSixteenAtATimeAndTheSixteenthHeadsTheNextPage) {
  TempDir tmp;
  std::vector<AdRecord> ads;
  // Titles count from 1 and records from 0: "AD 16" is record 15.
  for (int i = 1; i <= 40; ++i) ads.push_back(make_ad(numbered_title(i)));
  tmp.write("AD03.dat", stored_all(ads));

  Search first = search(tmp, 3, -1);
  ASSERT_EQ(first.count, 16);
  EXPECT_EQ(first.page[0].title, "AD 01");
  EXPECT_EQ(first.page[15].title, "AD 16");
  EXPECT_EQ(first.position, 15);
  EXPECT_EQ(first.error_number, DoorError::kNone);

  // The next page starts on the last ad of the page before, so records 15 to 30 fill it and each
  // further page brings 15 new ads.
  Search second = search(tmp, 3, first.position);
  ASSERT_EQ(second.count, 16);
  EXPECT_EQ(second.page[0].title, "AD 16");
  EXPECT_EQ(second.page[15].title, "AD 31");
  EXPECT_EQ(second.position, 30);

  // Records 30 to 39 are ten ads; fewer than 16 means that the file has no more.
  Search third = search(tmp, 3, second.position);
  ASSERT_EQ(third.count, 10);
  EXPECT_EQ(third.page[0].title, "AD 31");
  EXPECT_EQ(third.page[9].title, "AD 40");
  EXPECT_EQ(third.position, 39);
}

TEST(SearchAdsTest, DeletedAdsAreNeverReturnedAndUseNoSlot) {
  TempDir tmp;
  std::vector<AdRecord> ads;
  for (int i = 0; i < 40; ++i) {
    ads.push_back(make_ad(numbered_title(i)));
    ads.back().deleted = i % 2 == 0 ? 1 : 0;  // every filter would pass them
  }
  tmp.write("AD03.dat", stored_all(ads));

  Search s = search(tmp, 3, -1, "Joe Smith", "20240101", "ad");
  ASSERT_EQ(s.count, 16);
  for (int i = 0; i < 16; ++i) {
    // The even records are deleted, so slot i holds record 2 * i + 1. The last slot gives 2 * 15 +
    // 1 = 31, the position checked below.
    EXPECT_EQ(s.page[static_cast<size_t>(i)].record_no, 2 * i + 1);
    EXPECT_EQ(s.page[static_cast<size_t>(i)].deleted, 0);
  }
  EXPECT_EQ(s.position, 31);
  EXPECT_EQ(search(tmp, 3, s.position).count, 5);  // 31, 33, ..., 39
}

// The search reads the file in runs of many ads: pages that start inside a
// run and end in the next, and a last run cut by a torn record at the end,
// still hand over the same ads.
TEST(SearchAdsTest, PagesAcrossTheRunsOfALargeFileAndItsTornTail) {
  TempDir tmp;
  std::vector<AdRecord> ads;
  std::vector<int32_t> want;
  for (int i = 0; i < 700; ++i) {
    // Every seventh ad is a hit, 100 of the 700. Records 3, 52, 101 and so on up to 689 are hits
    // marked deleted, 15 in all, which leaves 85 to find.
    const bool hit = i % 7 == 3;
    ads.push_back(make_ad(hit ? "RED BIKE" : "CHAIR"));
    if (i % 49 == 3) ads.back().deleted = 1;
    if (hit && ads.back().deleted == 0) want.push_back(i);
  }
  // The tail is cut from an ad that would match, so taking it for a whole record would add a
  // record 700 that the wanted list lacks.
  tmp.write("AD03.dat", stored_all(ads) + stored(make_ad("RED BIKE")).substr(0, 200));
  std::vector<int32_t> got;
  Search s = search(tmp, 3, -1, "", "", "bike");
  for (;;) {
    ASSERT_EQ(s.error_number, DoorError::kNone);
    // Slot 0 of each later page repeats the last ad of the page before and is skipped. The 85 hits
    // come as 16, then four pages with 15 new ones, then a page of 10 with 9 new ones.
    for (int i = got.empty() ? 0 : 1; i < s.count; ++i) {
      got.push_back(s.page[static_cast<size_t>(i)].record_no);
      EXPECT_EQ(s.page[static_cast<size_t>(i)].title, "RED BIKE");
    }
    // A page that is not full is the last. Had the hits ended on a full page, one more search
    // would find just the repeated ad and stop here with a count of 1.
    if (s.count < kAdPageSize) break;
    s = search(tmp, 3, s.position, "", "", "bike");
  }
  EXPECT_EQ(got, want);
}

TEST(SearchAdsTest, MissingCategoryFileIsAnEmptyCategory) {
  TempDir tmp;
  // The start at 12 lies beyond any end, but without a file this is no error: the position is set
  // back to -1.
  Search s = search(tmp, 5, 12);
  EXPECT_EQ(s.count, 0);
  EXPECT_EQ(s.position, -1);
  EXPECT_EQ(s.error_number, DoorError::kNone);
  EXPECT_EQ(s.error_category, 0);
  // Looking into a category must not create its file.
  EXPECT_FALSE(tmp.exists("AD05.dat"));
}

// A read-only file cannot be opened for reading and writing, and the door
// treats such a file as missing.
TEST(SearchAdsTest, ReadOnlyAdFileCountsAsMissing) {
  TempDir tmp;
  tmp.write("AD05.dat", stored_all({make_ad("ONE")}));
  tmp.make_read_only("AD05.dat");
  Search s = search(tmp, 5);
  EXPECT_EQ(s.count, 0);
  EXPECT_EQ(s.position, -1);
  EXPECT_EQ(s.error_number, DoorError::kNone);
}

TEST(SearchAdsTest, StartAtTheEndFindsNothingAndBeyondItIsAnError) {
  TempDir tmp;
  tmp.write("AD09.dat", stored_all({make_ad("ONE"), make_ad("TWO")}));
  // With two records, position 2 is the end itself and still a valid start with nothing to find; 3
  // lies past it and is an error.
  Search at_end = search(tmp, 9, 2);
  EXPECT_EQ(at_end.count, 0);
  EXPECT_EQ(at_end.error_number, DoorError::kNone);

  Search beyond = search(tmp, 9, 3);
  EXPECT_EQ(beyond.count, 0);
  EXPECT_EQ(beyond.position, -1);
  EXPECT_EQ(beyond.error_number, DoorError::kAdFile);
  EXPECT_EQ(beyond.error_category, 9);
}

TEST(SearchAdsTest, FindsAdFileWhateverTheCaseOfItsName) {
  TempDir tmp;
  // The same file that the other tests call AD03.dat.
  tmp.write("ad03.DAT", stored_all({make_ad("ONE")}));
  EXPECT_EQ(search(tmp, 3).titles(), (std::vector<std::string>{"ONE"}));
}

// ---- search_ads: filters ------------------------------------------------------

struct FilterCase {
  // Becomes part of the test's name, so it must differ from the other labels and hold nothing but
  // letters, digits and underscores.
  const char* label;
  const char* name_filter;
  const char* since_date;
  const char* keyword;
  std::vector<std::string> titles;
};

void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.label; }

class SearchFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(SearchFilterTest, ReturnsThePassingAdsInFileOrder) {
  TempDir tmp;
  std::vector<AdRecord> ads;
  ads.push_back(make_ad("RED BIKE", "Joe Smith", "20240315"));
  // Dated one day before "RED BIKE", so the date filters drop it, and the keyword stands in its
  // third line but not in its title.
  ads.push_back(make_ad("SOFA", "Joe Smith", "20240314"));
  ads.back().description[2] = "with a free bike pump";
  ads.push_back(make_ad("LAMP", "JOE SMITH", "20240316"));
  // Holds the keyword in seller, phone, extra and price but not in title or description; finding
  // it by "bike" would mean that the search looks in the wrong fields.
  AdRecord elsewhere = make_ad("CHAIR", "Bike Shop", "20240315");
  elsewhere.phone = "BIKE-555";
  elsewhere.extra = "BIKE";
  elsewhere.price = "BIKE";
  ads.push_back(elsewhere);
  tmp.write("AD03.dat", stored_all(ads));

  const FilterCase& c = GetParam();
  Search s = search(tmp, 3, -1, c.name_filter, c.since_date, c.keyword);
  EXPECT_EQ(s.error_number, DoorError::kNone);
  EXPECT_EQ(s.titles(), c.titles);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, SearchFilterTest,
    ::testing::Values(
        FilterCase{"None", "", "", "", {"RED BIKE", "SOFA", "LAMP", "CHAIR"}},
        // One caller whatever the letter case of his drop file.
        FilterCase{"NameAsStored", "Joe Smith", "", "", {"RED BIKE", "SOFA", "LAMP"}},
        FilterCase{"NameInCapitals", "JOE SMITH", "", "", {"RED BIKE", "SOFA", "LAMP"}},
        FilterCase{"NameInLowerCase", "joe smith", "", "", {"RED BIKE", "SOFA", "LAMP"}},
        FilterCase{"NameOfAnother", "Joe Smit", "", "", {}},
        FilterCase{"SinceEqualPasses", "", "20240315", "", {"RED BIKE", "LAMP", "CHAIR"}},
        FilterCase{"SinceADayLater", "", "20240316", "", {"LAMP"}},
        FilterCase{"SinceOnlyFirstEightCount", "", "20240316ZZZ", "", {"LAMP"}},
        FilterCase{"KeywordInTitleAndThirdLine", "", "", "bike", {"RED BIKE", "SOFA"}},
        FilterCase{"KeywordNotInSellerPhoneExtraPrice", "", "", "shop", {}},
        FilterCase{"AllThree", "Joe Smith", "20240315", "BiKe", {"RED BIKE"}}),
    [](const ::testing::TestParamInfo<FilterCase>& p) { return p.param.label; });

// ---- keyword_match --------------------------------------------------------------

TEST(KeywordMatchTest, IgnoresTheCaseOfAToZOnly) {
  AdRecord ad = make_ad("Caf\xe9 Table");
  ad.description[5] = "Last line";
  EXPECT_TRUE(keyword_match(ad, "TABLE"));
  EXPECT_TRUE(keyword_match(ad, "caf\xe9"));
  // The two codes lie 32 apart, as a and A do, so changing case by that distance outside a..z
  // would make them equal.
  EXPECT_FALSE(keyword_match(ad, "CAF\xc9"));  // codes 128 and above keep their case
  EXPECT_TRUE(keyword_match(ad, "last"));      // the sixth line
  EXPECT_FALSE(keyword_match(ad, "555"));      // the phone
  EXPECT_FALSE(keyword_match(ad, "$10"));      // the price
}

// ---- DELTRK.DAT ---------------------------------------------------------------

DeletionFlags pattern() {
  // Flags are numbered from 1: 3, 6, 9 and so on up to 21 are up, seven of the 22. The mix tells
  // kept flags from a file with every flag raised or none.
  DeletionFlags flags;
  for (int n = 1; n <= 22; ++n) flags[n] = n % 3 == 0 ? 1 : 0;
  return flags;
}

std::string bytes_of(const DeletionFlags& flags) {
  return std::string(flags.bytes.begin(), flags.bytes.end());
}

DeletionFlags none() { return DeletionFlags{}; }

// The name is made from the process id. The tests and the code they call run in one process, so
// both arrive at the same name.
std::string merge_temp() { return deletion_flags_merge_file(posix_file_system().process_id()); }

TEST(DeletionFlagsTest, MissingFileIsCreatedWithTwentyTwoOnes) {
  TempDir tmp;
  DeletionFlags flags;
  DoorError error_number = load_deletion_flags(tmp.dir(), flags);
  EXPECT_EQ(error_number, DoorError::kNone);
  EXPECT_EQ(tmp.read("DELTRK.DAT"), std::string(22, '\x01'));
  EXPECT_EQ(bytes_of(flags), std::string(22, '\x01'));
}

// A failed write or a crash while the file is made must not leave a
// DELTRK.DAT cut short: every later load would fail on it.
TEST(DeletionFlagsTest, MissingFileIsMadeWholeOrNotAtAll) {
  int64_t total = 0;
  {
    // A run without a fault counts the file system calls of one load; the loop below then makes
    // each of them fail in turn, in a new directory and with each fault.
    TempDir tmp;
    FaultyFileSystem fs(posix_file_system());
    DeletionFlags flags;
    ASSERT_EQ(load_deletion_flags(DoorDir(tmp.path(), &fs), flags), DoorError::kNone);
    total = fs.calls(FsCall::kAny);
  }
  for (const Fault fault : {Fault::kShortWrite, Fault::kNoSpace}) {
    for (int64_t i = 1; i <= total; ++i) {
      SCOPED_TRACE("call " + std::to_string(i));
      TempDir tmp;
      FaultyFileSystem fs(posix_file_system());
      fs.fail_call(FsCall::kAny, i, fault);
      DeletionFlags flags;
      const DoorError error = load_deletion_flags(DoorDir(tmp.path(), &fs), flags);
      // An error may come with no file, or with a whole one if the fault struck after it was in
      // place. Success needs the whole file.
      if (tmp.exists("DELTRK.DAT") || error == DoorError::kNone) {
        EXPECT_EQ(tmp.read("DELTRK.DAT"), std::string(22, '\x01'));
      }
      EXPECT_FALSE(tmp.exists(merge_temp()));
    }
  }
}

TEST(DeletionFlagsTest, LoadReadsTheFlags) {
  TempDir tmp;
  tmp.write("DELTRK.DAT", bytes_of(pattern()));
  DeletionFlags flags;
  FileFailure repaired;
  DoorError error_number = load_deletion_flags(tmp.dir(), flags, nullptr, &repaired);
  EXPECT_EQ(error_number, DoorError::kNone);
  EXPECT_EQ(bytes_of(flags), bytes_of(pattern()));
  EXPECT_EQ(tmp.read("DELTRK.DAT"), bytes_of(pattern()));
  // A sound file is read without being replaced, and there is nothing to tell the sysop.
  EXPECT_FALSE(repaired.failed());
}

// Anything but 22 bytes of 0 and 1 (a crash, a full disk, a hand edit)
// would otherwise wedge the board: taken as missing, every flag raised, the
// file replaced whole, and the sysop told what was wrong.
TEST(DeletionFlagsTest, ADamagedFileIsTakenAsMissingAndReplacedWhole) {
  const std::string full = bytes_of(pattern());
  struct Case {
    std::string bytes;
    std::string told;
  };
  std::vector<Case> cases;
  // Every length from 0 to 21 is a case of its own, so an empty file counts as damaged too.
  for (size_t length = 0; length < kDeletionFlagsSize; ++length) {
    cases.push_back({full.substr(0, length), std::to_string(length) + " bytes"});
  }
  std::string seven = full;
  // Index 4 is flag 5, since flags count from 1, and the character 7 has the code 55, which the
  // message gives as a number.
  seven[4] = '7';
  cases.push_back({seven, "flag 5 is 55"});
  cases.push_back({full + "\x01", "23 bytes"});
  cases.push_back({full + "tail", "26 bytes"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told);
    TempDir tmp;
    tmp.write("DELTRK.DAT", c.bytes);
    DeletionFlags flags;
    FileFailure repaired;
    // The load succeeds, so the door can go on; what was wrong is told through the last argument
    // alone.
    EXPECT_EQ(load_deletion_flags(tmp.dir(), flags, nullptr, &repaired), DoorError::kNone);
    EXPECT_EQ(bytes_of(flags), std::string(22, '\x01'));
    EXPECT_EQ(tmp.read("DELTRK.DAT"), std::string(22, '\x01'));
    EXPECT_EQ(repaired.text(), tmp.file("DELTRK.DAT") + ": read: " + c.told +
                                   " (a DELTRK.DAT is 22 flags of 0 and 1): taken as missing, "
                                   "every flag raised");
    EXPECT_FALSE(tmp.exists(merge_temp()));
  }
}

TEST(DeletionFlagsTest, ReadOnlyFileIsNotCreatedAfresh) {
  TempDir tmp;
  tmp.write("DELTRK.DAT", bytes_of(pattern()));
  tmp.make_read_only("DELTRK.DAT");
  DeletionFlags flags;
  DoorError error_number = load_deletion_flags(tmp.dir(), flags);
  // A file that is there but cannot be opened is an error, unlike a missing or damaged one: its
  // flags may be sound and must not be written over.
  EXPECT_EQ(error_number, DoorError::kDeletionFlags);
  EXPECT_EQ(tmp.read("DELTRK.DAT"), bytes_of(pattern()));
}

TEST(DeletionFlagsTest, SaveRaisesWhatTheSessionRaisedAndKeepsEveryOtherFlag) {
  // On disk: flags raised by other nodes since this session loaded none.
  TempDir tmp;
  DeletionFlags on_disk;
  on_disk[1] = on_disk[21] = 1;
  tmp.write("DELTRK.DAT", bytes_of(on_disk));
  DeletionFlags loaded;
  loaded[5] = 1;  // already set at start-up
  DeletionFlags flags = loaded;
  flags[3] = flags[22] = 1;  // raised by this session
  // Raised by the session is what is down in loaded and up in flags, here 3 and 22. Added to 1 and
  // 21 on disk this gives 1, 3, 21 and 22.
  DoorError error_number = save_deletion_flags(tmp.dir(), loaded, flags);
  EXPECT_EQ(error_number, DoorError::kNone);
  DeletionFlags expected = on_disk;
  expected[3] = expected[22] = 1;
  // Byte 5 was cleared on disk after the load: the session did not raise it.
  EXPECT_EQ(tmp.read("DELTRK.DAT"), bytes_of(expected));
  EXPECT_FALSE(tmp.exists(merge_temp()));

  // Without a file there is nothing to merge with, so the result is just the flags the session
  // raised and not the 22 ones that a load would create.
  TempDir empty;
  error_number = save_deletion_flags(empty.dir(), none(), pattern());
  EXPECT_EQ(error_number, DoorError::kNone);
  EXPECT_EQ(empty.read("DELTRK.DAT"), bytes_of(pattern()));
}

TEST(DeletionFlagsTest, SaveOverADamagedFileRaisesEveryFlag) {
  // One file too short and one too long, both with every flag down, so the ones found afterwards
  // cannot come from the old bytes.
  for (const std::string& damaged : {std::string(7, '\0'), std::string(30, '\0')}) {
    TempDir tmp;
    tmp.write("DELTRK.DAT", damaged);
    FileFailure repaired;
    EXPECT_EQ(save_deletion_flags(tmp.dir(), none(), pattern(), nullptr, &repaired),
              DoorError::kNone);
    // The old flags cannot be read from a file of the wrong size, so all 22 go up, not just the
    // seven the session raised.
    EXPECT_EQ(tmp.read("DELTRK.DAT"), std::string(22, '\x01'));
    EXPECT_TRUE(repaired.failed());
  }
}

// A disk that filled during the session, or a DELTRK.DAT that went bad,
// must not end a session that deleted nothing in an error screen.
TEST(DeletionFlagsTest, ASessionThatRaisedNoFlagLeavesTheFileAlone) {
  TempDir tmp;
  tmp.write("DELTRK.DAT", "12345");
  FaultyFileSystem fs(posix_file_system());
  // The very first call to the file system would fail, so the save can succeed only by making
  // none, as the count below confirms.
  fs.fail_call(FsCall::kAny, 1, Fault::kNoSpace);
  DeletionFlags loaded = pattern(), flags = pattern();
  flags[3] = 0;  // a flag down is no flag raised
  EXPECT_EQ(save_deletion_flags(DoorDir(tmp.path(), &fs), loaded, flags), DoorError::kNone);
  EXPECT_EQ(fs.calls(FsCall::kAny), 0);
  EXPECT_EQ(tmp.read("DELTRK.DAT"), "12345");
}

TEST(DeletionFlagsTest, ReadOnlyFileIsNotReplacedBySave) {
  TempDir tmp;
  tmp.write("DELTRK.DAT", std::string(22, '\x01'));
  tmp.make_read_only("DELTRK.DAT");
  DoorError error_number = save_deletion_flags(tmp.dir(), none(), pattern());
  // On POSIX, renaming a new file over a read-only one needs no more than a writable directory, so
  // the refusal must come from the save itself.
  EXPECT_EQ(error_number, DoorError::kDeletionFlags);
  EXPECT_EQ(tmp.read("DELTRK.DAT"), std::string(22, '\x01'));
}

TEST(DeletionFlagsTest, FailedSaveLeavesTheOldFlagsInPlace) {
  TempDir tmp;
  tmp.write("DELTRK.DAT", std::string(22, '\0'));
  tmp.write(merge_temp(), "stale");  // the copy cannot be written
  tmp.make_read_only(merge_temp());
  DoorError error_number = save_deletion_flags(tmp.dir(), none(), pattern());
  EXPECT_EQ(error_number, DoorError::kDeletionFlags);
  // The new flags go to the copy first, so a failure there leaves the file with its old bytes.
  EXPECT_EQ(tmp.read("DELTRK.DAT"), std::string(22, '\0'));
}

TEST(DeletionFlagsTest, SaveClearsItsOwnLeftOverTempAndNoOtherProcesss) {
  TempDir tmp;
  tmp.write("DELTRK.DAT", std::string(22, '\0'));
  tmp.write(merge_temp(), "left by a crash");
  // The next process id stands for another node in the middle of its own save. Its file must
  // survive, while the one under this process's name is a leftover to be written over.
  const std::string other = deletion_flags_merge_file(posix_file_system().process_id() + 1);
  tmp.write(other, "another node's, being written");
  DoorError error_number = save_deletion_flags(tmp.dir(), none(), pattern());
  EXPECT_EQ(error_number, DoorError::kNone);
  EXPECT_EQ(tmp.read("DELTRK.DAT"), bytes_of(pattern()));
  EXPECT_FALSE(tmp.exists(merge_temp()));
  EXPECT_EQ(tmp.read(other), "another node's, being written");
}

}  // namespace
}  // namespace zobek::test
