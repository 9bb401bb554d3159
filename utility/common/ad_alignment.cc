// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/common/ad_alignment.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <string_view>
#include <utility>

#include "shared/record_file.h"
#include "shared/text_field.h"
#include "utility/common/ad_stretch.h"
#include "utility/common/ad_window.h"
#include "utility/common/forward_records.h"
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

// Records read from the file in one call.
constexpr int64_t kRun = 64;

// The known ads one after the other against the file read forward once
// (and where they are placed, once more): each is anchored at the first
// record from `next_` on that has its content, or else waits with the ads
// before the next anchor; the waiting ones are then matched to the records
// between.
class Alignment {
 public:
  Alignment(RecordFile* file, bool no_file, const PlaceOfAd& place, const AlignmentLimits& limits)
      : file_(file),
        runs_(*file, std::numeric_limits<int64_t>::max(), kRun),
        place_(place),
        limits_(limits),
        window_(limits.window_records),
        ended_(no_file),
        buf_(kRun * kAdRecordSize) {}

  bool add(KnownAd ad) {
    for (;;) {
      if (!read_to(ad.record_no)) return false;
      const int64_t anchor = anchor_of(ad, std::min(ad.record_no, window_.end() - 1));
      if (anchor >= 0) {
        if (!settle(anchor) || !put(ad, anchor)) return false;
        next_ = anchor + 1;
        window_.drop_before(next_);
        return true;
      }
      // The window is full short of the ad's old place: the ads waiting
      // are matched to the records it holds, as if an anchor stood after
      // them, and the ad is looked for again past the records they took.
      if (!window_.full() || ad.record_no < window_.end() || waiting_.empty()) break;
      const int64_t before = next_;
      if (!settle(window_.end())) return false;
      if (next_ == before) break;
    }
    WaitingAd w = waiting_ad(std::move(ad));
    // An ad with no record of its seller and day in reach has left the
    // file, whatever the ads after it find.
    if (waiting_.empty() && !may_match(w, window_, next_, window_.end())) return put(w.ad, -1);
    waiting_.push_back(std::move(w));
    if (waiting_.size() < limits_.waiting_ads) return true;
    return settle(window_.end());
  }

  // The ads still waiting, after the last known ad.
  bool finish() { return settle(window_.end()); }

  bool failed() const { return file_failed_; }
  // Why the file failed.
  const FileFailure& file_failure() const {
    return read_failure_.failed() ? read_failure_ : file_->failure();
  }

 private:
  // Reads on until the window holds record `last`, or is full, or the file
  // ends.
  bool read_to(int64_t last) {
    while (!ended_ && window_.end() <= last && !window_.full()) {
      const int64_t room =
          static_cast<int64_t>(limits_.window_records) - (window_.end() - window_.first());
      const int64_t got = file_->read_run(window_.end(), std::min(kRun, room), buf_.data());
      if (got < 0) {
        file_failed_ = true;
        return false;
      }
      if (got == 0) ended_ = true;
      for (int64_t i = 0; i < got; ++i) {
        window_.push(buf_.data() + static_cast<size_t>(i) * kAdRecordSize);
      }
    }
    return true;
  }

  // The first record in [next_, last] with the content of the ad as sent
  // or last seen, or else the ad renewed: the same but for a later date of
  // its seller's; -1 when none.
  int64_t anchor_of(const KnownAd& ad, int64_t last) const {
    int64_t n = window_.first_of(ad.digest);
    if (ad.seen) {
      const int64_t m = window_.first_of(ad.last_seen.digest);
      if (m >= 0 && (n < 0 || m < n)) n = m;
    }
    if (n >= 0 && n <= last) return n;
    if (!ad.seen) return -1;
    const uint64_t seller = text_key(ad.seller), date = packed_date(ad.date);
    for (n = window_.first_undated(ad.last_seen.undated); n >= 0 && n <= last;
         n = window_.at(n).next_undated) {
      const WindowRecord& r = window_.at(n);
      if (r.seller == seller && r.date > date) return n;
    }
    return -1;
  }

  // The waiting ads to the records [next_, to), placed.
  bool settle(int64_t to) {
    if (waiting_.empty()) return true;
    const std::vector<int64_t> found =
        match_stretch(waiting_, window_, next_, to, limits_.stretch_pairs);
    for (size_t i = 0; i < waiting_.size(); ++i) {
      if (!put(waiting_[i].ad, found[i])) return false;
      if (found[i] >= 0) next_ = found[i] + 1;
    }
    waiting_.clear();
    window_.drop_before(next_);
    return true;
  }

  bool put(const KnownAd& ad, int64_t n) {
    const uint8_t* record = nullptr;
    if (n >= 0 && (record = runs_.at(n, &read_failure_)) == nullptr) {
      file_failed_ = true;
      return false;
    }
    return place_(ad, n, record);
  }

  RecordFile* file_;
  ForwardRecords runs_;
  FileFailure read_failure_;
  const PlaceOfAd& place_;
  const AlignmentLimits limits_;
  AdWindow window_;
  bool ended_;
  bool file_failed_ = false;
  std::vector<uint8_t> buf_;
  int64_t next_ = 0;  // one past the record of the last ad placed
  std::deque<WaitingAd> waiting_;
};

}  // namespace

AdSignature ad_signature(const uint8_t* record) {
  AdSignature s;
  ad_digests(record, &s.digest, &s.undated);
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
  return align_known_ads(dir, name, known, place, AlignmentLimits{}, failure);
}

bool align_known_ads(const DoorDir& dir, const std::string& name, const KnownAdBatches& known,
                     const PlaceOfAd& place, const AlignmentLimits& limits, FileFailure* failure) {
  std::vector<KnownAd> batch;
  if (!known(&batch, failure)) return false;
  if (batch.empty()) return true;  // no ad known: the file is not even opened
  RecordFile file;
  const bool no_file = !dir.exists(name);
  if (!no_file && !file.open(dir, name, kAdRecordSize, RecordFile::Mode::kRead)) {
    return fail(failure, file.failure());
  }
  Alignment alignment(&file, no_file, place, limits);
  do {
    for (KnownAd& ad : batch) {
      if (!alignment.add(std::move(ad))) {
        return alignment.failed() ? fail(failure, alignment.file_failure()) : false;
      }
    }
    if (!known(&batch, failure)) return false;
  } while (!batch.empty());
  if (!alignment.finish())
    return alignment.failed() ? fail(failure, alignment.file_failure()) : false;
  return no_file || file.close() || fail(failure, file.failure());
}

}  // namespace zobek
