// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/compact/new_names.h"

#include <algorithm>
#include <cstring>

namespace zobek {
namespace {

// Entries written to NAMEPURG.TMP at a time (about 260 KB). The system
// copies large writes, writes them to the disk and, when the file is
// replaced the next time, drops them from its cache in about half the time
// that writes of 43 KB take.
constexpr size_t kNamesWritten = 6144;
// Entries after which the disk is started on what is written: about 1 MB.
constexpr int64_t kSyncEntries = 25000;

}  // namespace

NameBytes entry_of_message(const uint8_t* message) {
  NameBytes entry{};
  std::memcpy(entry.data(), message + kMsgRecipientOffset, kNameWidth + 1);
  entry[0] = static_cast<uint8_t>(std::min<size_t>(entry[0], kNameWidth));
  entry[kNameDeletedOffset] = 0;
  return entry;
}

NewNames::NewNames(const DoorDir& dir) : dir_(dir) {
  buffer_.reserve(kNamesWritten * kNameRecordSize);
}

bool NewNames::add(const NameBytes& entry) {
  buffer_.insert(buffer_.end(), entry.begin(), entry.end());
  return buffer_.size() < kNamesWritten * kNameRecordSize || write_out();
}

bool NewNames::write_out() {
  if (buffer_.empty()) return true;
  if (!temp_.is_open() && !temp_.create(dir_, kNamesTempFile, kNameRecordSize)) return false;
  const int64_t entries = static_cast<int64_t>(buffer_.size() / kNameRecordSize);
  if (!temp_.write_run(written_, entries, buffer_.data())) return false;
  written_ += entries;
  buffer_.clear();
  if (written_ - sync_started_ >= kSyncEntries) {
    temp_.start_sync(sync_started_, written_ - sync_started_);
    sync_started_ = written_;
  }
  return true;
}

}  // namespace zobek
