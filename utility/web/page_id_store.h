// SPDX-License-Identifier: GPL-2.0-or-later
// The web export's memory of the page ids it gave: DIR.zobek-ids beside the
// site, rewritten whole by each export. For each category it holds, in
// record order, every ad that has a page id: the id, where the ad stood in
// its file, whether it was shown, and what the next export needs to find
// the ad again after edits, renewals, deletions and compactions (its seller
// and date, and the signature of the record as it was read, ad_alignment.h).
//
// The file is a header of kPageIdHeaderSize bytes and then entries of
// kPageIdEntrySize bytes, the categories one after the other; every number
// little-endian, every text a length byte and its characters:
//
//   header:  0 "ZOBEKIDS"   8 version (u32, 1)   12 entry size (u32, 160)
//           16 hash of the board's name (u64)    24 export number (u64)
//           32 entries (u64)   40 per category 1..20: first entry, entries
//              (u64 each)   360 check of bytes 0..359 (u64)
//   entry:   0 page id (36 characters, "xxxxxxxx-xxxx-...")
//           36 record number (i64)   44 flags (1: shown)
//           45 seller (1 + 40)   86 date (1 + 8)   95 digest (u64)
//          103 undated digest (u64)   111 field hashes (10 x u32)
//          151 zero   152 check of bytes 0..151 (u64)
//
// A file that fails any check (a check, the sizes, the order of the record
// numbers, an id that is not one) is damaged, as is one written for another
// board: the export then gives ids as on its first run. The file is read in
// batches and written through a buffer, never held whole.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "shared/file_failure.h"
#include "shared/records.h"
#include "utility/common/ad_alignment.h"

namespace zobek {

inline constexpr const char* kPageIdsSuffix = ".zobek-ids";
inline constexpr size_t kPageIdHeaderSize = 368;
inline constexpr size_t kPageIdEntrySize = 160;

struct PageIdEntry {
  std::string id;  // the page's name without ".html"
  int64_t record_no = 0;
  bool shown = false;  // live when it was read, so with a page
  std::string seller;
  std::string date;
  AdSignature signature;
};

// The entry as the alignment takes a known ad.
KnownAd known_ad_of(const PageIdEntry& entry);

// The hash of a board's name the file is marked with.
uint64_t board_mark(std::string_view board_name);

// The file of the export before, read.
class PageIdFile {
 public:
  enum class Open { kMissing, kReady, kDamaged, kFailed };

  PageIdFile(FileSystem& fs, std::string path) : fs_(fs), path_(std::move(path)) {}

  // Reads the file through once to check it whole. kDamaged sets *reason
  // ("its header is damaged", ...), kFailed *failure.
  Open open(uint64_t board, std::string* reason, FileFailure* failure);

  const std::string& path() const { return path_; }
  uint64_t export_number() const { return export_number_; }
  int64_t entries(int category) const;

  // The known ads of a category in batches, for align_known_ads.
  KnownAdBatches batches(int category);

 private:
  bool read_entries(int64_t first, int64_t n, std::vector<uint8_t>* bytes, FileFailure* failure);

  FileSystem& fs_;
  std::string path_;
  std::unique_ptr<File> file_;
  uint64_t export_number_ = 0;
  std::vector<int64_t> first_, count_;  // by category, [0] unused
  // The batch being handed out.
  int64_t next_ = 0, end_ = 0;
};

// The file of this export, written to DIR.zobek-ids.new and put in place of
// the old one by commit.
class PageIdWriter {
 public:
  PageIdWriter(FileSystem& fs, std::string path)
      : fs_(fs), path_(std::move(path)), temp_(path_ + ".new") {}
  ~PageIdWriter();  // removes an unfinished file

  bool begin(uint64_t board, uint64_t export_number, FileFailure* failure);
  // The entries that follow are those of `category`, in record order.
  void start_category(int category);
  bool add(const PageIdEntry& entry, FileFailure* failure);
  // Writes out what waits, so that the category's entries can be read back.
  bool flush(FileFailure* failure);
  // The category's entries so far, and `n` of them from `first` on (0: its
  // first), read back.
  int64_t in_category() const { return total_ - category_first_; }
  bool read_back(int64_t first, int64_t n, std::vector<PageIdEntry>* entries,
                 FileFailure* failure);

  // The header, then the file synced and renamed over the old one; the
  // site's commit, which syncs the file system, must follow.
  bool commit(FileFailure* failure);

  const std::string& path() const { return path_; }

 private:
  FileSystem& fs_;
  std::string path_, temp_;
  std::unique_ptr<File> file_;
  uint64_t board_ = 0, export_number_ = 0;
  std::vector<int64_t> count_;  // by category, [0] unused
  int category_ = 0;
  int64_t category_first_ = 0;
  int64_t total_ = 0;    // entries added
  int64_t written_ = 0;  // entries in the file
  std::vector<uint8_t> buffer_;
};

}  // namespace zobek
