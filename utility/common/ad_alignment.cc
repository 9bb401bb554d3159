// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/common/ad_alignment.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "shared/record_file.h"
#include "shared/text_field.h"
#include "utility/common/record_digest.h"

namespace zobek {
namespace {

// The fields by which an edited ad is told from another of its seller and
// day: everything but the seller, the date and the deleted mark, in the
// order of AdSignature::fields.
constexpr std::pair<size_t, size_t> kSingleFields[] = {
    {kAdPhoneOffset, kAdPhoneWidth},
    {kAdExtraOffset, kAdExtraWidth},
    {kAdTitleOffset, kAdTitleWidth},
    {kAdPriceOffset, kAdPriceWidth},
};

uint32_t field_hash(std::string_view text) {
  if (text.empty()) return 0;
  uint32_t h = 2166136261u;
  for (char c : text) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return h == 0 ? 1 : h;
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
    signatures_.reserve(static_cast<size_t>(count_));
    places_.reserve(static_cast<size_t>(count_));
    undated_places_.reserve(static_cast<size_t>(count_));
    for (int64_t n = 0; n < count_; ++n) {
      signatures_.push_back(ad_signature(at(n)));
      places_.emplace_back(signatures_.back().digest, n);
      undated_places_.emplace_back(signatures_.back().undated, n);
    }
    std::sort(places_.begin(), places_.end());
    std::sort(undated_places_.begin(), undated_places_.end());
  }

  std::vector<int64_t> run() {
    std::vector<int64_t> found(known_.size(), -1);
    // The anchors: records equal to an ad as it was sent or last seen.
    int64_t next = 0;
    for (size_t i = 0; i < known_.size(); ++i) {
      const KnownAd& k = known_[i];
      const int64_t last = std::min(k.record_no, count_ - 1);
      int64_t n = first_of(k.digest, next);
      if (k.seen) n = std::min(n, first_of(k.last_seen.digest, next));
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

  const uint8_t* at(int64_t n) const {
    return reinterpret_cast<const uint8_t*>(records_.data()) +
           n * static_cast<int64_t>(kAdRecordSize);
  }

 private:
  using Place = std::pair<uint64_t, int64_t>;
  // The first record at or after `from` whose digest is d in places; past
  // the end when there is none.
  int64_t first_of(const std::vector<Place>& places, uint64_t d, int64_t from) const {
    const auto it = std::lower_bound(places.begin(), places.end(), Place{d, from});
    return it == places.end() || it->first != d ? count_ : it->second;
  }
  int64_t first_of(uint64_t d, int64_t from) const { return first_of(places_, d, from); }
  // The first record at or after `from` that is the ad as last seen but
  // for a later date of its seller's (the door's renewal); past the end
  // when there is none.
  int64_t renewed(size_t i, int64_t from) const {
    const KnownAd& k = known_[i];
    if (!k.seen) return count_;
    for (auto it = std::lower_bound(undated_places_.begin(), undated_places_.end(),
                                    Place{k.last_seen.undated, from});
         it != undated_places_.end() && it->first == k.last_seen.undated; ++it) {
      const uint8_t* r = at(it->second);
      if (text_field_view(r + kAdSellerOffset, kAdSellerWidth) == k.seller &&
          text_field_view(r + kAdDateOffset, kAdDateWidth) > k.date) {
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
    if (!known_[i].seen) return 1;
    const AdSignature& seen = known_[i].last_seen;
    const AdSignature& r = signatures_[static_cast<size_t>(n)];
    int score = 0;
    for (size_t f = 0; f < seen.fields.size(); ++f) {
      if (seen.fields[f] != 0 || r.fields[f] != 0) score += seen.fields[f] == r.fields[f] ? 1 : -1;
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
  std::vector<AdSignature> signatures_;
  // Every record as (digest, record number), sorted: the records of one
  // digest stand together in order; the same by the undated digests, for
  // renewals.
  std::vector<Place> places_;
  std::vector<Place> undated_places_;
};

}  // namespace

AdSignature ad_signature(const uint8_t* record) {
  AdSignature s;
  s.digest = ad_digest(record);
  AdBytes undated;
  std::copy(record, record + kAdRecordSize, undated.begin());
  encode_text_field(&undated[kAdDateOffset], kAdDateWidth, "", true);
  s.undated = ad_digest(undated.data());
  size_t f = 0;
  for (const auto& [offset, width] : kSingleFields) {
    s.fields[f++] = field_hash(text_field_view(record + offset, width));
  }
  for (size_t line = 0; line < kAdDescriptionLines; ++line) {
    s.fields[f++] = field_hash(text_field_view(record + ad_line_offset(line), kAdDescriptionWidth));
  }
  return s;
}

bool align_known_ads(const DoorDir& dir, const std::string& name, const KnownAdBatches& known,
                     const PlaceOfAd& place, FileFailure* failure) {
  std::vector<KnownAd> ads, batch;
  for (;;) {
    if (!known(&batch, failure)) return false;
    if (batch.empty()) break;
    for (KnownAd& k : batch) ads.push_back(std::move(k));
  }
  std::string records;
  if (dir.exists(name)) {
    constexpr int64_t kRun = 256;
    RecordFile file;
    if (!file.open(dir, name, kAdRecordSize, RecordFile::Mode::kRead)) {
      return fail(failure, file.failure());
    }
    std::vector<uint8_t> buf(static_cast<size_t>(kRun) * kAdRecordSize);
    for (int64_t n = 0;;) {
      const int64_t got = file.read_run(n, kRun, buf.data());
      if (got < 0) return fail(failure, file.failure());
      if (got == 0) break;
      records.append(reinterpret_cast<const char*>(buf.data()),
                     static_cast<size_t>(got) * kAdRecordSize);
      n += got;
    }
    if (!file.close()) return fail(failure, file.failure());
  }
  Alignment alignment(ads, records);
  const std::vector<int64_t> now = alignment.run();
  for (size_t i = 0; i < ads.size(); ++i) {
    if (!place(ads[i], now[i], now[i] < 0 ? nullptr : alignment.at(now[i]))) return false;
  }
  return true;
}

}  // namespace zobek
