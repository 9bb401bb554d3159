// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/common/ad_window.h"

#include <algorithm>

#include "shared/records.h"
#include "shared/text_field.h"

namespace zobek {
namespace {

size_t table_size(size_t most) {
  size_t n = 16;
  while (n < 2 * most) n *= 2;
  return n;
}

size_t spread(uint64_t key) { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> 20); }

}  // namespace

uint64_t text_key(std::string_view text) {
  uint64_t h = 14695981039346656037ULL;
  for (char c : text) h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ULL;
  return h;
}

uint64_t packed_date(std::string_view text) {
  if (text.size() > 8) return 0;
  uint64_t v = 0;
  for (size_t i = 0; i < 8; ++i) {
    v = (v << 8) | (i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
  }
  return v;
}

AdWindow::Chains::Chains(size_t most, int64_t WindowRecord::*link)
    : slots_(table_size(most)), link_(link) {}

size_t AdWindow::Chains::find(uint64_t key) const {
  const size_t mask = slots_.size() - 1;
  for (size_t i = spread(key) & mask;; i = (i + 1) & mask) {
    const Slot& s = slots_[i];
    if (s.head == kEmpty || (s.head != kGone && s.key == key)) return i;
  }
}

int64_t AdWindow::Chains::head(uint64_t key) const {
  const Slot& s = slots_[find(key)];
  return s.head == kEmpty ? -1 : s.head;
}

void AdWindow::Chains::append(AdWindow& w, uint64_t key, int64_t n) {
  w.at(n).*link_ = -1;
  Slot& s = slots_[find(key)];
  if (s.head == kEmpty) {
    s = Slot{key, n, n};
    ++used_;
    return;
  }
  w.at(s.tail).*link_ = n;
  s.tail = n;
}

void AdWindow::Chains::pop(AdWindow& w, uint64_t key, int64_t n) {
  Slot& s = slots_[find(key)];
  if (s.head != n) return;  // not the head: the tables are out of step, which push prevents
  const int64_t after = w.at(n).*link_;
  if (after < 0) {
    s.head = s.tail = kGone;  // still taken: the probes of other keys pass it
  } else {
    s.head = after;
  }
}

void AdWindow::Chains::clear() {
  std::fill(slots_.begin(), slots_.end(), Slot{});
  used_ = 0;
}

AdWindow::AdWindow(size_t most)
    : ring_(std::max<size_t>(most, 1)),
      same_(ring_.size(), &WindowRecord::next_same),
      undated_(ring_.size(), &WindowRecord::next_undated),
      of_day_(ring_.size(), &WindowRecord::next_of_day) {}

void AdWindow::push(const uint8_t* record) {
  const int64_t n = end_++;
  WindowRecord& r = at(n);
  r.signature = ad_signature(record);
  r.seller = text_key(text_field_view(record + kAdSellerOffset, kAdSellerWidth));
  r.date = packed_date(text_field_view(record + kAdDateOffset, kAdDateWidth));
  same_.append(*this, r.signature.digest, n);
  undated_.append(*this, r.signature.undated, n);
  of_day_.append(*this, day_key(r.seller, r.date), n);
  if (same_.crowded() || undated_.crowded() || of_day_.crowded()) rebuild();
}

void AdWindow::drop_before(int64_t n) {
  for (; first_ < n && first_ < end_; ++first_) {
    const WindowRecord& r = at(first_);
    same_.pop(*this, r.signature.digest, first_);
    undated_.pop(*this, r.signature.undated, first_);
    of_day_.pop(*this, day_key(r.seller, r.date), first_);
  }
  if (n > end_) first_ = end_ = n;
}

void AdWindow::rebuild() {
  same_.clear();
  undated_.clear();
  of_day_.clear();
  for (int64_t n = first_; n < end_; ++n) {
    const WindowRecord& r = at(n);
    same_.append(*this, r.signature.digest, n);
    undated_.append(*this, r.signature.undated, n);
    of_day_.append(*this, day_key(r.seller, r.date), n);
  }
}

}  // namespace zobek
