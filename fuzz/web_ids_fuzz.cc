// SPDX-License-Identifier: GPL-2.0-or-later
// The web export's file of page ids (DIR.zobek-ids) as the next export
// reads it, on any bytes, for the board "ZOBEK Fuzz BBS".
//
// Properties: a file taken as sound hands out, for each category, as many
// known ads as its table says, each with an id that is a page's name and
// nothing else (so no path), a seller and a date no wider than their
// fields, in rising record order; what the writer writes from those ads is
// taken back the same; a file not taken has a reason or a failure.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "shared/records.h"
#include "tests/harness/memory_file_system.h"
#include "utility/web/page_id_store.h"

namespace zobek::fuzz {
namespace {

constexpr const char* kPath = "/web.zobek-ids";
constexpr const char* kBoard = "ZOBEK Fuzz BBS";

bool page_name(const std::string& id) {
  if (id.size() != 36) return false;
  for (size_t i = 0; i < id.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const char c = id[i];
    if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Every category's known ads, checked; false when a batch failed.
bool read_all(PageIdFile& file, std::vector<std::vector<KnownAd>>* ads) {
  ads->assign(kCategoryCount + 1, {});
  for (int c = 1; c <= kCategoryCount; ++c) {
    KnownAdBatches batches = file.batches(c);
    std::vector<KnownAd> batch;
    FileFailure failure;
    for (;;) {
      if (!batches(&batch, &failure)) return false;
      if (batch.empty()) break;
      for (KnownAd& ad : batch) {
        FUZZ_CHECK(page_name(ad.tag), "id " + shown(ad.tag));
        FUZZ_CHECK(ad.seller.size() <= kAdSellerWidth && ad.date.size() <= kAdDateWidth,
                   "seller " + shown(ad.seller) + " date " + shown(ad.date));
        FUZZ_CHECK((*ads)[c].empty() || (*ads)[c].back().record_no < ad.record_no,
                   "record " + std::to_string(ad.record_no) + " out of order");
        FUZZ_CHECK(ad.seen && ad.digest == ad.last_seen.digest, "ad " + ad.tag + " not seen");
        (*ads)[c].push_back(std::move(ad));
      }
    }
    FUZZ_CHECK(static_cast<int64_t>((*ads)[c].size()) == file.entries(c),
               "category " + std::to_string(c) + ": " + std::to_string((*ads)[c].size()) +
                   " ads for " + std::to_string(file.entries(c)) + " entries");
  }
  return true;
}

bool same(const KnownAd& a, const KnownAd& b) {
  return a.tag == b.tag && a.record_no == b.record_no && a.digest == b.digest &&
         a.seller == b.seller && a.date == b.date && a.last_seen.digest == b.last_seen.digest &&
         a.last_seen.undated == b.last_seen.undated && a.last_seen.fields == b.last_seen.fields;
}

void check(const uint8_t* data, size_t size) {
  test::MemoryFileSystem fs;
  fs.put(kPath, std::string(reinterpret_cast<const char*>(data), size));
  PageIdFile file(fs, kPath);
  std::string reason;
  FileFailure failure;
  const PageIdFile::Open open = file.open(board_mark(kBoard), &reason, &failure);
  if (open == PageIdFile::Open::kDamaged) FUZZ_CHECK(!reason.empty(), "damaged without a reason");
  if (open == PageIdFile::Open::kFailed) FUZZ_CHECK(failure.failed(), "failed without a failure");
  if (open != PageIdFile::Open::kReady) return;
  std::vector<std::vector<KnownAd>> ads;
  FUZZ_CHECK(read_all(file, &ads), "a sound file failed to read");

  // Written again from what was read, and read back.
  const std::string again = "/again.zobek-ids";
  {
    PageIdWriter writer(fs, again);
    FUZZ_CHECK(writer.begin(board_mark(kBoard), file.export_number(), &failure), failure.text());
    for (int c = 1; c <= kCategoryCount; ++c) {
      writer.start_category(c);
      for (const KnownAd& ad : ads[c]) {
        PageIdEntry entry;
        entry.id = ad.tag;
        entry.record_no = ad.record_no;
        entry.shown = true;
        entry.seller = ad.seller;
        entry.date = ad.date;
        entry.signature = ad.last_seen;
        FUZZ_CHECK(writer.add(entry, &failure), failure.text());
      }
    }
    FUZZ_CHECK(writer.commit(&failure), failure.text());
  }
  PageIdFile back(fs, again);
  FUZZ_CHECK(back.open(board_mark(kBoard), &reason, &failure) == PageIdFile::Open::kReady,
             "the file written again is not taken: " + reason + failure.text());
  FUZZ_CHECK(back.export_number() == file.export_number(), "another export number");
  std::vector<std::vector<KnownAd>> read_back;
  FUZZ_CHECK(read_all(back, &read_back), "the file written again failed to read");
  for (int c = 1; c <= kCategoryCount; ++c) {
    FUZZ_CHECK(read_back[c].size() == ads[c].size(), "category " + std::to_string(c));
    for (size_t i = 0; i < ads[c].size(); ++i) {
      FUZZ_CHECK(same(read_back[c][i], ads[c][i]), "ad " + ads[c][i].tag + " came back changed");
    }
  }
}

}  // namespace
}  // namespace zobek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zobek::fuzz::check(data, size);
  return 0;
}
