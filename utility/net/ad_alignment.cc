// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/net/ad_alignment.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "shared/records.h"
#include "shared/text_field.h"
#include "utility/net/net_run.h"

namespace zobek {
namespace {

// The fields by which an edited ad is told from another of its seller and
// day: everything but the seller, the date and the deleted mark.
constexpr std::pair<size_t, size_t> kSingleFields[] = {
    {kAdPhoneOffset, kAdPhoneWidth},
    {kAdExtraOffset, kAdExtraWidth},
    {kAdTitleOffset, kAdTitleWidth},
    {kAdPriceOffset, kAdPriceWidth},
};

// The digest of a record but for its date: a renewal changes the date and
// nothing else.
uint64_t undated_digest(const uint8_t* record) {
  AdBytes r;
  std::copy(record, record + kAdRecordSize, r.begin());
  encode_text_field(&r[kAdDateOffset], kAdDateWidth, "", true);
  return ad_digest(r.data());
}

// Above this many pairs of ads and records in one stretch the alignment
// takes the first record of the seller and day instead of the best one.
constexpr size_t kMostPairs = size_t{1} << 22;

class Alignment {
 public:
  Alignment(const std::vector<KnownAd>& known, const std::string& records)
      : known_(known),
        records_(records),
        count_(static_cast<int64_t>(records.size() / kAdRecordSize)) {
    places_.reserve(static_cast<size_t>(count_));
    for (int64_t n = 0; n < count_; ++n) places_.emplace_back(ad_digest(at(n)), n);
    std::sort(places_.begin(), places_.end());
    for (const KnownAd& k : known_) {
      seen_digests_.push_back(k.record.size() == kAdRecordSize
                                  ? ad_digest(reinterpret_cast<const uint8_t*>(k.record.data()))
                                  : k.digest);
    }
  }

  std::vector<int64_t> run() {
    std::vector<int64_t> found(known_.size(), -1);
    // The anchors: records equal to an ad as it was sent or last seen.
    int64_t next = 0;
    for (size_t i = 0; i < known_.size(); ++i) {
      const int64_t last = std::min(known_[i].record_no, count_ - 1);
      const int64_t n =
          std::min(first_of(known_[i].digest, next), first_of(seen_digests_[i], next));
      if (n <= last) {
        found[i] = n;
        next = n + 1;
      } else if (const int64_t m = renewed(i, next); m <= last) {
        found[i] = m;
        next = m + 1;
      }
    }
    // The ads between two anchors, in the records between them.
    size_t i = 0;
    int64_t after = -1;  // the record of the last anchor
    while (i < known_.size()) {
      if (found[i] >= 0) {
        after = found[i++];
        continue;
      }
      size_t end = i;
      while (end < known_.size() && found[end] < 0) ++end;
      const int64_t before = end < known_.size() ? found[end] : count_;
      match_stretch(i, end, after + 1, before, &found);
      i = end;
    }
    return found;
  }

 private:
  const uint8_t* at(int64_t n) const {
    return reinterpret_cast<const uint8_t*>(records_.data()) +
           n * static_cast<int64_t>(kAdRecordSize);
  }
  const uint8_t* last_seen(size_t i) const {
    return known_[i].record.size() == kAdRecordSize
               ? reinterpret_cast<const uint8_t*>(known_[i].record.data())
               : nullptr;
  }
  // The first record at or after `from` whose digest is d; past the end
  // when there is none.
  int64_t first_of(uint64_t d, int64_t from) const {
    const auto at = std::lower_bound(places_.begin(), places_.end(), Place{d, from});
    return at == places_.end() || at->first != d ? count_ : at->second;
  }
  // The first record at or after `from` that is the ad as last seen but
  // for a later date of its seller's (the door's renewal); past the end
  // when there is none. The undated digests are made at the first need.
  int64_t renewed(size_t i, int64_t from) {
    const uint8_t* seen = last_seen(i);
    if (seen == nullptr) return count_;
    if (!undated_ready_) {
      undated_places_.reserve(static_cast<size_t>(count_));
      for (int64_t n = 0; n < count_; ++n) undated_places_.emplace_back(undated_digest(at(n)), n);
      std::sort(undated_places_.begin(), undated_places_.end());
      undated_ready_ = true;
    }
    const uint64_t d = undated_digest(seen);
    for (auto it = std::lower_bound(undated_places_.begin(), undated_places_.end(), Place{d, from});
         it != undated_places_.end() && it->first == d; ++it) {
      const uint8_t* r = at(it->second);
      if (text_field_view(r + kAdSellerOffset, kAdSellerWidth) == known_[i].seller &&
          text_field_view(r + kAdDateOffset, kAdDateWidth) > known_[i].date &&
          std::equal(r, r + kAdDateOffset, seen) &&
          std::equal(r + kAdDateOffset + kAdDateWidth + 1, r + kAdRecordSize,
                     seen + kAdDateOffset + kAdDateWidth + 1)) {
        return it->second;
      }
    }
    return count_;
  }
  // The seller and the date, which no edit changes.
  bool same_key(size_t i, int64_t n) const {
    const uint8_t* r = at(n);
    return text_field_view(r + kAdSellerOffset, kAdSellerWidth) == known_[i].seller &&
           text_field_view(r + kAdDateOffset, kAdDateWidth) == known_[i].date;
  }
  // How much alike, above 0 for a record that may be the ad: of the fields
  // that are filled in either, those alike less those not (an edit changes
  // a few, another ad most); 1 for an ad not seen yet. -1: not this ad.
  int likeness(size_t i, int64_t n) const {
    if (n > known_[i].record_no || !same_key(i, n)) return -1;
    const uint8_t* seen = last_seen(i);
    if (seen == nullptr) return 1;
    const uint8_t* r = at(n);
    int score = 0;
    const auto compare = [&](size_t offset, size_t width) {
      const std::string_view a = text_field_view(seen + offset, width);
      const std::string_view b = text_field_view(r + offset, width);
      if (!a.empty() || !b.empty()) score += a == b ? 1 : -1;
    };
    for (const auto& [offset, width] : kSingleFields) compare(offset, width);
    for (size_t line = 0; line < kAdDescriptionLines; ++line) {
      compare(ad_line_offset(line), kAdDescriptionWidth);
    }
    return score > 0 ? score : -1;
  }

  // Ads [first, end) to records [from, to): the matching of the most
  // likeness that keeps their order.
  void match_stretch(size_t first, size_t end, int64_t from, int64_t to,
                     std::vector<int64_t>* found) const {
    if (to <= from) return;
    const size_t rows = end - first;
    const size_t cols = static_cast<size_t>(to - from);
    if (rows * cols > kMostPairs) {
      int64_t next = from;
      for (size_t i = first; i < end; ++i) {
        for (int64_t n = next; n < to; ++n) {
          if (likeness(i, n) > 0) {
            (*found)[i] = n;
            next = n + 1;
            break;
          }
        }
      }
      return;
    }
    // best[r][c]: the most likeness of ads [0, r) on records [0, c).
    std::vector<int> best((rows + 1) * (cols + 1), 0);
    const auto cell = [&](size_t r, size_t c) -> int& { return best[r * (cols + 1) + c]; };
    for (size_t r = 1; r <= rows; ++r) {
      for (size_t c = 1; c <= cols; ++c) {
        int v = std::max(cell(r - 1, c), cell(r, c - 1));
        const int like = likeness(first + r - 1, from + static_cast<int64_t>(c) - 1);
        if (like > 0) v = std::max(v, cell(r - 1, c - 1) + like);
        cell(r, c) = v;
      }
    }
    for (size_t r = rows, c = cols; r > 0 && c > 0;) {
      const int like = likeness(first + r - 1, from + static_cast<int64_t>(c) - 1);
      if (like > 0 && cell(r, c) == cell(r - 1, c - 1) + like) {
        (*found)[first + r - 1] = from + static_cast<int64_t>(c) - 1;
        --r;
        --c;
      } else if (cell(r, c) == cell(r - 1, c)) {
        --r;
      } else {
        --c;
      }
    }
  }

  const std::vector<KnownAd>& known_;
  const std::string& records_;
  const int64_t count_;
  // Every record as (digest, record number), sorted: the records of one
  // digest stand together in order. Beside it the digest of each known ad
  // as last seen.
  using Place = std::pair<uint64_t, int64_t>;
  std::vector<Place> places_;
  std::vector<uint64_t> seen_digests_;
  // The same by the records' undated digests, for renewals.
  std::vector<Place> undated_places_;
  bool undated_ready_ = false;
};

}  // namespace

std::vector<int64_t> align_known_ads(const std::vector<KnownAd>& known,
                                     const std::string& records) {
  return Alignment(known, records).run();
}

}  // namespace zobek
