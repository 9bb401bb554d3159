// SPDX-License-Identifier: GPL-2.0-or-later
// The records of an ad file that the alignment looks at together: a run of
// consecutive records, taken in at the end and let go at the front, each
// kept as its signature, its seller and its date, and found by its digest
// or its undated digest, or by its seller and day, without a walk over
// the run. Its memory is that of
// the most records it may hold, whatever the size of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "utility/common/ad_alignment.h"

namespace zobek {

// A hash of a text (the seller's name) to tell it from another.
uint64_t text_key(std::string_view text);
// A date's text of at most 8 characters as one number that orders as the
// texts do; 0 for a longer one, which no record holds.
uint64_t packed_date(std::string_view text);

// One record of the window.
struct WindowRecord {
  AdSignature signature;
  uint64_t seller = 0;  // text_key of its seller
  uint64_t date = 0;    // packed_date of its date
  // The next record of the window with the same digest, with the same
  // undated digest, and of the same seller and day; -1 when none.
  int64_t next_same = -1;
  int64_t next_undated = -1;
  int64_t next_of_day = -1;
};

// The seller and the day together, as one key.
inline uint64_t day_key(uint64_t seller, uint64_t date) {
  return seller ^ (date * 0x9E3779B97F4A7C15ULL);
}

class AdWindow {
 public:
  explicit AdWindow(size_t most);  // most >= 1

  int64_t first() const { return first_; }  // the records [first(), end())
  int64_t end() const { return end_; }
  bool full() const { return static_cast<size_t>(end_ - first_) == ring_.size(); }

  // Takes in record end() (kAdRecordSize bytes). Not when full.
  void push(const uint8_t* record);
  // Lets go of the records before n (all of them when n >= end()); the
  // next one pushed is then max(n, end()).
  void drop_before(int64_t n);

  const WindowRecord& at(int64_t n) const {  // first() <= n < end()
    return ring_[static_cast<size_t>(n) % ring_.size()];
  }
  // The first record of the window with that digest, or undated digest;
  // -1 when none.
  int64_t first_of(uint64_t digest) const { return same_.head(digest); }
  int64_t first_undated(uint64_t undated) const { return undated_.head(undated); }
  // The first record of the window of that day_key; -1 when none.
  int64_t first_of_day(uint64_t key) const { return of_day_.head(key); }

 private:
  // The records of one digest as a chain through the records, oldest first:
  // a table open by linear probing from the digest to the chain's two ends.
  class Chains {
   public:
    Chains(size_t most, int64_t WindowRecord::*link);
    int64_t head(uint64_t key) const;
    void append(AdWindow& w, uint64_t key, int64_t n);
    // Takes n, the chain's head, off.
    void pop(AdWindow& w, uint64_t key, int64_t n);
    void clear();
    // Over three quarters of the slots taken, by chains or by chains let go.
    bool crowded() const { return 4 * used_ > 3 * slots_.size(); }

   private:
    struct Slot {
      uint64_t key = 0;
      int64_t head = kEmpty;
      int64_t tail = kEmpty;
    };
    static constexpr int64_t kEmpty = -1, kGone = -2;
    size_t find(uint64_t key) const;  // the slot of key, or of kEmpty
    std::vector<Slot> slots_;
    size_t used_ = 0;  // slots not kEmpty
    int64_t WindowRecord::*link_;
  };
  WindowRecord& at(int64_t n) { return ring_[static_cast<size_t>(n) % ring_.size()]; }
  // Both tables made again from the records held, once too many of their
  // slots are let go of.
  void rebuild();

  std::vector<WindowRecord> ring_;
  int64_t first_ = 0, end_ = 0;
  Chains same_, undated_, of_day_;
};

}  // namespace zobek
