// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/common/ad_stretch.h"

#include <algorithm>
#include <utility>

namespace zobek {
namespace {

// The first record of the ad's seller and day in [from, to) that is like
// it; -1 when none.
int64_t first_like(const WaitingAd& w, const AdWindow& window, int64_t from, int64_t to) {
  if (!w.dated) return -1;
  to = std::min(to, w.ad.record_no + 1);
  for (int64_t n = window.first_of_day(w.day()); n >= 0 && n < to; n = window.at(n).next_of_day) {
    if (n >= from && likeness(w, n, window.at(n)) > 0) return n;
  }
  return -1;
}

}  // namespace

WaitingAd waiting_ad(KnownAd ad) {
  WaitingAd w;
  w.seller = text_key(ad.seller);
  w.dated = ad.date.size() <= 8;
  w.date = packed_date(ad.date);
  w.ad = std::move(ad);
  return w;
}

int likeness(const WaitingAd& w, int64_t n, const WindowRecord& r) {
  if (n > w.ad.record_no || !w.dated || r.seller != w.seller || r.date != w.date) return -1;
  if (!w.ad.seen) return 1;
  const AdSignature& seen = w.ad.last_seen;
  int score = 0;
  for (size_t f = 0; f < seen.fields.size(); ++f) {
    const uint32_t a = seen.fields[f], b = r.signature.fields[f];
    if (a != 0 || b != 0) score += a == b ? 1 : -1;
  }
  return score > 0 ? score : -1;
}

bool may_match(const WaitingAd& w, const AdWindow& window, int64_t from, int64_t to) {
  if (!w.dated) return false;
  to = std::min(to, w.ad.record_no + 1);
  for (int64_t n = window.first_of_day(w.day()); n >= 0 && n < to; n = window.at(n).next_of_day) {
    if (n >= from) return true;
  }
  return false;
}

std::vector<int64_t> match_stretch(const std::deque<WaitingAd>& ads, const AdWindow& window,
                                   int64_t from, int64_t to, size_t most_pairs) {
  std::vector<int64_t> found(ads.size(), -1);
  if (to <= from || ads.empty()) return found;
  const size_t rows = ads.size();
  const size_t cols = static_cast<size_t>(to - from);
  if (rows > most_pairs / cols) {
    int64_t next = from;
    for (size_t i = 0; i < rows; ++i) {
      const int64_t n = first_like(ads[i], window, next, to);
      if (n >= 0) {
        found[i] = n;
        next = n + 1;
      }
    }
    return found;
  }
  const auto like = [&](size_t r, size_t c) {
    const int64_t n = from + static_cast<int64_t>(c) - 1;
    return likeness(ads[r - 1], n, window.at(n));
  };
  // best[r][c]: the most likeness of ads [0, r) on records [0, c).
  std::vector<int> best((rows + 1) * (cols + 1), 0);
  const auto cell = [&](size_t r, size_t c) -> int& { return best[r * (cols + 1) + c]; };
  for (size_t r = 1; r <= rows; ++r) {
    for (size_t c = 1; c <= cols; ++c) {
      int v = std::max(cell(r - 1, c), cell(r, c - 1));
      const int l = like(r, c);
      if (l > 0) v = std::max(v, cell(r - 1, c - 1) + l);
      cell(r, c) = v;
    }
  }
  for (size_t r = rows, c = cols; r > 0 && c > 0;) {
    const int l = like(r, c);
    if (l > 0 && cell(r, c) == cell(r - 1, c - 1) + l) {
      found[r - 1] = from + static_cast<int64_t>(c) - 1;
      --r;
      --c;
    } else if (cell(r, c) == cell(r - 1, c)) {
      --r;
    } else {
      --c;
    }
  }
  return found;
}

}  // namespace zobek
