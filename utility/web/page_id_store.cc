// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/web/page_id_store.h"

#include <algorithm>
#include <cstring>

#include "shared/text_field.h"
#include "utility/common/mixed_hash.h"

namespace zobek {
namespace {

constexpr char kMagic[8] = {'Z', 'O', 'B', 'E', 'K', 'I', 'D', 'S'};
constexpr uint32_t kVersion = 1;
constexpr size_t kTableOffset = 40;
constexpr size_t kHeaderCheck = kTableOffset + 16 * kCategoryCount;
static_assert(kHeaderCheck + 8 == kPageIdHeaderSize);

constexpr size_t kIdWidth = 36;
constexpr size_t kRecordAt = 36, kFlagsAt = 44, kSellerAt = 45, kDateAt = 86, kDigestAt = 95,
                 kUndatedAt = 103, kFieldsAt = 111, kEntryCheck = 152;
static_assert(kSellerAt + 1 + kAdSellerWidth == kDateAt);
static_assert(kDateAt + 1 + kAdDateWidth == kDigestAt);
static_assert(kFieldsAt + 4 * std::tuple_size<decltype(AdSignature::fields)>::value <=
              kEntryCheck);
static_assert(kEntryCheck + 8 == kPageIdEntrySize);

// Entries read or written in one call: 80 KB.
constexpr int64_t kBatch = 512;

void put_le64(uint8_t* at, uint64_t v) {
  put_le32(at, static_cast<uint32_t>(v));
  put_le32(at + 4, static_cast<uint32_t>(v >> 32));
}
uint64_t get_le64(const uint8_t* at) {
  return get_le32(at) | static_cast<uint64_t>(get_le32(at + 4)) << 32;
}

uint64_t check_of(const uint8_t* bytes, size_t n) {
  return mixed_hash(std::string_view(reinterpret_cast<const char*>(bytes), n));
}

// "8-4-4-4-12" lower-case hex digits: a page's name and nothing else.
bool is_page_id(std::string_view id) {
  if (id.size() != kIdWidth) return false;
  for (size_t i = 0; i < id.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const char c = id[i];
    if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

void encode_entry(const PageIdEntry& e, uint8_t* at) {
  std::memset(at, 0, kPageIdEntrySize);
  std::memcpy(at, e.id.data(), std::min(e.id.size(), kIdWidth));
  put_le64(at + kRecordAt, static_cast<uint64_t>(e.record_no));
  at[kFlagsAt] = e.shown ? 1 : 0;
  encode_text_field(at + kSellerAt, kAdSellerWidth, e.seller, false);
  encode_text_field(at + kDateAt, kAdDateWidth, e.date, false);
  put_le64(at + kDigestAt, e.signature.digest);
  put_le64(at + kUndatedAt, e.signature.undated);
  for (size_t f = 0; f < e.signature.fields.size(); ++f) {
    put_le32(at + kFieldsAt + 4 * f, e.signature.fields[f]);
  }
  put_le64(at + kEntryCheck, check_of(at, kEntryCheck));
}

bool decode_entry(const uint8_t* at, PageIdEntry* e) {
  if (get_le64(at + kEntryCheck) != check_of(at, kEntryCheck) || at[kFlagsAt] > 1) return false;
  e->id.assign(reinterpret_cast<const char*>(at), kIdWidth);
  const uint64_t record = get_le64(at + kRecordAt);
  if (!is_page_id(e->id) || record > (uint64_t{1} << 40) || at[kSellerAt] > kAdSellerWidth ||
      at[kDateAt] > kAdDateWidth) {
    return false;
  }
  e->record_no = static_cast<int64_t>(record);
  e->shown = at[kFlagsAt] == 1;
  e->seller = raw_text_field(at + kSellerAt, kAdSellerWidth);
  e->date = raw_text_field(at + kDateAt, kAdDateWidth);
  e->signature.digest = get_le64(at + kDigestAt);
  e->signature.undated = get_le64(at + kUndatedAt);
  for (size_t f = 0; f < e->signature.fields.size(); ++f) {
    e->signature.fields[f] = get_le32(at + kFieldsAt + 4 * f);
  }
  return true;
}

int64_t entry_offset(int64_t n) {
  return static_cast<int64_t>(kPageIdHeaderSize) + n * static_cast<int64_t>(kPageIdEntrySize);
}

}  // namespace

KnownAd known_ad_of(const PageIdEntry& entry) {
  KnownAd ad;
  ad.tag = entry.id;
  ad.record_no = entry.record_no;
  ad.digest = entry.signature.digest;
  ad.seller = entry.seller;
  ad.date = entry.date;
  ad.seen = true;
  ad.last_seen = entry.signature;
  return ad;
}

uint64_t board_mark(std::string_view board_name) {
  return check_of(reinterpret_cast<const uint8_t*>(board_name.data()), board_name.size());
}

PageIdFile::Open PageIdFile::open(uint64_t board, std::string* reason, FileFailure* failure) {
  const FileKind kind = fs_.entry_kind_of(path_);
  if (kind == FileKind::kMissing) return Open::kMissing;
  if (kind != FileKind::kRegular && kind != FileKind::kReadOnly) {
    // Also the answer of a look that failed, which must not pass for
    // damage: the ids would be given again.
    fail(failure, path_, FileStep::kLook, fs_.last_error());
    return Open::kFailed;
  }
  file_ = fs_.open_existing(path_, FileSystem::Access::kRead);
  if (file_ == nullptr) {
    fail(failure, path_, FileStep::kOpen, fs_.last_error());
    return Open::kFailed;
  }
  const int64_t size = file_->size();
  if (size < 0) {
    fail(failure, path_, FileStep::kSize, file_->last_error());
    return Open::kFailed;
  }
  uint8_t header[kPageIdHeaderSize];
  if (size < static_cast<int64_t>(kPageIdHeaderSize)) {
    *reason = "it is too short";
    return Open::kDamaged;
  }
  if (file_->read_at(0, header, sizeof header) != static_cast<int64_t>(sizeof header)) {
    fail(failure, path_, FileStep::kRead, file_->last_error());
    return Open::kFailed;
  }
  if (std::memcmp(header, kMagic, sizeof kMagic) != 0 || get_le32(header + 8) != kVersion ||
      get_le32(header + 12) != kPageIdEntrySize) {
    *reason = "it is not a file of page ids this version writes";
    return Open::kDamaged;
  }
  if (get_le64(header + kHeaderCheck) != check_of(header, kHeaderCheck)) {
    *reason = "its header is damaged";
    return Open::kDamaged;
  }
  if (get_le64(header + 16) != board) {
    *reason = "it was written for another board";
    return Open::kDamaged;
  }
  export_number_ = get_le64(header + 24);
  const uint64_t total = get_le64(header + 32);
  if (total > (uint64_t{1} << 40) || size != entry_offset(static_cast<int64_t>(total))) {
    *reason = "its size does not match its header";
    return Open::kDamaged;
  }
  first_.assign(kCategoryCount + 1, 0);
  count_.assign(kCategoryCount + 1, 0);
  int64_t next = 0;
  for (int c = 1; c <= kCategoryCount; ++c) {
    const uint8_t* at = header + kTableOffset + 16 * static_cast<size_t>(c - 1);
    first_[c] = static_cast<int64_t>(get_le64(at));
    count_[c] = static_cast<int64_t>(get_le64(at + 8));
    if (first_[c] != next || count_[c] < 0 || count_[c] > static_cast<int64_t>(total) - next) {
      *reason = "its table of categories is damaged";
      return Open::kDamaged;
    }
    next += count_[c];
  }
  if (next != static_cast<int64_t>(total)) {
    *reason = "its table of categories is damaged";
    return Open::kDamaged;
  }
  // Every entry checked before any is used: a file found damaged half-way
  // would leave some categories with the old ids and some without.
  std::vector<uint8_t> bytes;
  PageIdEntry entry;
  for (int c = 1; c <= kCategoryCount; ++c) {
    int64_t last = -1;
    for (int64_t n = 0; n < count_[c]; n += kBatch) {
      const int64_t run = std::min(kBatch, count_[c] - n);
      if (!read_entries(first_[c] + n, run, &bytes, failure)) return Open::kFailed;
      for (int64_t i = 0; i < run; ++i) {
        if (!decode_entry(bytes.data() + i * static_cast<int64_t>(kPageIdEntrySize), &entry)) {
          *reason = "entry " + std::to_string(first_[c] + n + i + 1) + " is damaged";
          return Open::kDamaged;
        }
        if (entry.record_no <= last) {
          *reason = "entry " + std::to_string(first_[c] + n + i + 1) + " is out of order";
          return Open::kDamaged;
        }
        last = entry.record_no;
      }
    }
  }
  return Open::kReady;
}

int64_t PageIdFile::entries(int category) const {
  return file_ == nullptr || category < 1 || category > kCategoryCount ? 0 : count_[category];
}

bool PageIdFile::read_entries(int64_t first, int64_t n, std::vector<uint8_t>* bytes,
                              FileFailure* failure) {
  bytes->resize(static_cast<size_t>(n) * kPageIdEntrySize);
  const int64_t got = file_->read_at(entry_offset(first), bytes->data(), bytes->size());
  if (got == static_cast<int64_t>(bytes->size())) return true;
  // A file that shrank since it was checked.
  return fail(failure, path_, FileStep::kRead,
              got < 0 ? file_->last_error() : IoError(0, "the file ends early"));
}

KnownAdBatches PageIdFile::batches(int category) {
  next_ = first_.empty() ? 0 : first_[category];
  end_ = next_ + entries(category);
  return [this](std::vector<KnownAd>* batch, FileFailure* failure) {
    batch->clear();
    const int64_t run = std::min(kBatch, end_ - next_);
    if (run <= 0) return true;
    std::vector<uint8_t> bytes;
    if (!read_entries(next_, run, &bytes, failure)) return false;
    PageIdEntry entry;
    for (int64_t i = 0; i < run; ++i) {
      if (!decode_entry(bytes.data() + i * static_cast<int64_t>(kPageIdEntrySize), &entry)) {
        return fail(failure, path_, FileStep::kRead, IoError(0, "an entry changed while read"));
      }
      batch->push_back(known_ad_of(entry));
    }
    next_ += run;
    return true;
  };
}

PageIdWriter::~PageIdWriter() {
  if (file_ != nullptr) {
    file_.reset();
    fs_.unlink(temp_);
  }
}

bool PageIdWriter::begin(uint64_t board, uint64_t export_number, FileFailure* failure) {
  board_ = board;
  export_number_ = export_number;
  count_.assign(kCategoryCount + 1, 0);
  // What an interrupted export left is written over.
  file_ = fs_.create_truncated(temp_);
  if (file_ == nullptr) return fail(failure, temp_, FileStep::kCreate, fs_.last_error());
  buffer_.reserve(static_cast<size_t>(kBatch) * kPageIdEntrySize);
  return true;
}

void PageIdWriter::start_category(int category) {
  category_ = category;
  category_first_ = total_;
}

bool PageIdWriter::add(const PageIdEntry& entry, FileFailure* failure) {
  buffer_.resize(buffer_.size() + kPageIdEntrySize);
  encode_entry(entry, buffer_.data() + buffer_.size() - kPageIdEntrySize);
  ++total_;
  ++count_[category_];
  return buffer_.size() < static_cast<size_t>(kBatch) * kPageIdEntrySize || flush(failure);
}

bool PageIdWriter::flush(FileFailure* failure) {
  if (buffer_.empty()) return true;
  if (!file_->write_at(entry_offset(written_), buffer_.data(), buffer_.size())) {
    return fail(failure, temp_, FileStep::kWrite, file_->last_error());
  }
  written_ = total_;
  buffer_.clear();
  return true;
}

bool PageIdWriter::read_back(int64_t first, int64_t n, std::vector<PageIdEntry>* entries,
                             FileFailure* failure) {
  entries->resize(static_cast<size_t>(n));
  std::vector<uint8_t> bytes(static_cast<size_t>(n) * kPageIdEntrySize);
  const int64_t got = file_->read_at(entry_offset(category_first_ + first), bytes.data(),
                                     bytes.size());
  if (got != static_cast<int64_t>(bytes.size())) {
    return fail(failure, temp_, FileStep::kRead,
                got < 0 ? file_->last_error() : IoError(0, "the file ends early"));
  }
  for (int64_t i = 0; i < n; ++i) {
    if (!decode_entry(bytes.data() + i * static_cast<int64_t>(kPageIdEntrySize),
                      &(*entries)[static_cast<size_t>(i)])) {
      return fail(failure, temp_, FileStep::kRead, IoError(0, "an entry reads back damaged"));
    }
  }
  return true;
}

bool PageIdWriter::commit(FileFailure* failure) {
  if (!flush(failure)) return false;
  uint8_t header[kPageIdHeaderSize] = {};
  std::memcpy(header, kMagic, sizeof kMagic);
  put_le32(header + 8, kVersion);
  put_le32(header + 12, kPageIdEntrySize);
  put_le64(header + 16, board_);
  put_le64(header + 24, export_number_);
  put_le64(header + 32, static_cast<uint64_t>(total_));
  // The categories were written in their order, so each starts where the
  // one before ended.
  int64_t next = 0;
  for (int c = 1; c <= kCategoryCount; ++c) {
    uint8_t* at = header + kTableOffset + 16 * static_cast<size_t>(c - 1);
    put_le64(at, static_cast<uint64_t>(next));
    put_le64(at + 8, static_cast<uint64_t>(count_[c]));
    next += count_[c];
  }
  put_le64(header + kHeaderCheck, check_of(header, kHeaderCheck));
  if (!file_->write_at(0, header, sizeof header) || !file_->truncate(entry_offset(total_))) {
    return fail(failure, temp_, FileStep::kWrite, file_->last_error());
  }
  // Whole on the disk before its name says it is the file.
  if (!file_->sync()) return fail(failure, temp_, FileStep::kSync, file_->last_error());
  if (!file_->close()) return fail(failure, temp_, FileStep::kClose, file_->last_error());
  file_.reset();
  // The new name needs no sync of its own: it is on the disk with the new
  // site, whose sync of the whole file system comes before the swap, and
  // until then the file before serves as well.
  if (!fs_.rename(temp_, path_)) {
    fs_.unlink(temp_);
    return fail(failure, temp_ + " -> " + path_, FileStep::kRename, fs_.last_error());
  }
  return true;
}

}  // namespace zobek
