// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/ads/ad_filter.h"

#include <algorithm>
#include <array>
#include <cstddef>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "shared/caller_name.h"
#include "shared/cp437_letters.h"
#include "shared/records.h"
#include "shared/text_field.h"

namespace zobek {
namespace {

// The title and the six description lines lie back to back in one span of
// the record, each behind its length byte.
constexpr size_t kSearchedFrom = kAdTitleOffset;
constexpr size_t kSearchedTo =
    kAdDescriptionOffset + kAdDescriptionLines * (kAdDescriptionWidth + 1);
static_assert(kAdTitleOffset + kAdTitleWidth + 1 == kAdDescriptionOffset);

struct Field {
  size_t offset;  // of the length byte
  size_t width;
};
constexpr std::array<Field, 1 + kAdDescriptionLines> kSearched = {{
    {kAdTitleOffset, kAdTitleWidth},
    {kAdDescriptionOffset + 0 * (kAdDescriptionWidth + 1), kAdDescriptionWidth},
    {kAdDescriptionOffset + 1 * (kAdDescriptionWidth + 1), kAdDescriptionWidth},
    {kAdDescriptionOffset + 2 * (kAdDescriptionWidth + 1), kAdDescriptionWidth},
    {kAdDescriptionOffset + 3 * (kAdDescriptionWidth + 1), kAdDescriptionWidth},
    {kAdDescriptionOffset + 4 * (kAdDescriptionWidth + 1), kAdDescriptionWidth},
    {kAdDescriptionOffset + 5 * (kAdDescriptionWidth + 1), kAdDescriptionWidth},
}};

// The field of kSearched whose text holds bytes [from, from + n) of the
// record, if any.
bool inside_a_field(const uint8_t* ad, size_t from, size_t n) {
  for (const Field& f : kSearched) {
    if (from <= f.offset || from > f.offset + f.width) continue;
    return from + n <= f.offset + 1 + text_field_view(ad + f.offset, f.width).size();
  }
  return false;
}

// The other case of a byte of the folded keyword: a..z and the CP437
// letters that have one; the byte itself for every other.
uint8_t other_case(uint8_t folded) {
  for (int c = 0; c < 256; ++c) {
    const uint8_t b = static_cast<uint8_t>(c);
    if (b != folded && fold_letter_case(b) == folded) return b;
  }
  return folded;
}

// The candidate scan's bytes at a time. The vector loops below look at a
// whole block at once; a block with a candidate is looked at again byte by
// byte.
constexpr size_t kScanBlock = 64;

// Where a keyword may stand: its first byte at i and its last at i + gap,
// each in either of its letter cases. When each end's two cases differ in
// one bit at most (a..z, and every byte without a case), a byte or-ed with
// that bit equals the end's value or-ed with it: one compare a byte. The
// CP437 pairs (é É, ü Ü ...) differ in more bits and take two.
struct Needle {
  uint8_t first, first_other, last, last_other;
  size_t gap;
  bool pairs;  // an end's cases differ in more than one bit
  bool at(const uint8_t* b, size_t i) const {
    return (b[i] == first || b[i] == first_other) &&
           (b[i + gap] == last || b[i + gap] == last_other);
  }
};

bool one_bit_at_most(uint8_t a, uint8_t b) {
  const uint8_t x = a ^ b;
  return (x & (x - 1)) == 0;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The bytes of x that are value or other, by the needle's kind.
template <bool kPairs>
__attribute__((target("avx2"))) inline __m256i match_avx2(__m256i x, uint8_t value, uint8_t other) {
  if constexpr (kPairs) {
    return _mm256_or_si256(_mm256_cmpeq_epi8(x, _mm256_set1_epi8(static_cast<char>(value))),
                           _mm256_cmpeq_epi8(x, _mm256_set1_epi8(static_cast<char>(other))));
  } else {
    const uint8_t bit = value ^ other;
    return _mm256_cmpeq_epi8(_mm256_or_si256(x, _mm256_set1_epi8(static_cast<char>(bit))),
                             _mm256_set1_epi8(static_cast<char>(value | bit)));
  }
}

template <bool kPairs>
inline __m128i match_sse2(__m128i x, uint8_t value, uint8_t other) {
  if constexpr (kPairs) {
    return _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(value))),
                        _mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(other))));
  } else {
    const uint8_t bit = value ^ other;
    return _mm_cmpeq_epi8(_mm_or_si128(x, _mm_set1_epi8(static_cast<char>(bit))),
                          _mm_set1_epi8(static_cast<char>(value | bit)));
  }
}

// The whole blocks from `from` before `stop` without a candidate are
// skipped; returns the start of the first block that may hold one (or of
// the tail shorter than a block). SSE2 belongs to every x86-64; AVX2, where
// the processor has it, looks at twice the bytes per step.
template <bool kPairs>
__attribute__((target("avx2"))) inline __m256i hits_avx2(const Needle& n, const uint8_t* at) {
  const __m256i head = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  const __m256i tail = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + n.gap));
  return _mm256_and_si256(match_avx2<kPairs>(head, n.first, n.first_other),
                          match_avx2<kPairs>(tail, n.last, n.last_other));
}

// The keyword's first byte alone: half the work of hits_avx2, and enough to
// pass over most blocks.
template <bool kPairs>
__attribute__((target("avx2"))) inline __m256i heads_avx2(const Needle& n, const uint8_t* at) {
  const __m256i head = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  return match_avx2<kPairs>(head, n.first, n.first_other);
}

template <bool kPairs>
__attribute__((target("avx2"))) size_t scan_avx2(const Needle& n, const uint8_t* b, size_t from,
                                                 size_t stop) {
  size_t i = from;
  for (; i + kScanBlock <= stop; i += kScanBlock) {
    const __m256i heads =
        _mm256_or_si256(heads_avx2<kPairs>(n, b + i), heads_avx2<kPairs>(n, b + i + 32));
    if (_mm256_movemask_epi8(heads) == 0) continue;
    const __m256i any =
        _mm256_or_si256(hits_avx2<kPairs>(n, b + i), hits_avx2<kPairs>(n, b + i + 32));
    if (_mm256_movemask_epi8(any) != 0) break;
  }
  return i;
}

template <bool kPairs>
size_t scan_sse2(const Needle& n, const uint8_t* b, size_t from, size_t stop) {
  auto hits = [&](size_t at) {
    const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at));
    const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at + n.gap));
    return _mm_and_si128(match_sse2<kPairs>(head, n.first, n.first_other),
                         match_sse2<kPairs>(tail, n.last, n.last_other));
  };
  size_t i = from;
  for (; i + kScanBlock <= stop; i += kScanBlock) {
    const __m128i any =
        _mm_or_si128(_mm_or_si128(hits(i), hits(i + 16)), _mm_or_si128(hits(i + 32), hits(i + 48)));
    if (_mm_movemask_epi8(any) != 0) break;
  }
  return i;
}

size_t vector_scan(const Needle& n, const uint8_t* b, size_t from, size_t stop) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (n.pairs) return avx2 ? scan_avx2<true>(n, b, from, stop) : scan_sse2<true>(n, b, from, stop);
  return avx2 ? scan_avx2<false>(n, b, from, stop) : scan_sse2<false>(n, b, from, stop);
}
#else
// Elsewhere a plain loop over whole blocks, which compilers vectorise.
size_t vector_scan(const Needle& n, const uint8_t* b, size_t from, size_t stop) {
  size_t i = from;
  for (; i + kScanBlock <= stop; i += kScanBlock) {
    uint8_t hit = 0;
    for (size_t j = 0; j < kScanBlock; ++j) hit |= n.at(b, i + j) ? 1 : 0;
    if (hit != 0) break;
  }
  return i;
}
#endif

}  // namespace

AdFilter::AdFilter(std::string name_filter, std::string_view since_date, std::string_view keyword)
    : name_filter_(std::move(name_filter)),
      since_date_(since_date.substr(0, 8)),
      keyword_(folded_letter_case(keyword)) {
  if (keyword_.empty()) return;
  first_ = static_cast<uint8_t>(keyword_[0]);
  first_other_ = other_case(first_);
  last_ = static_cast<uint8_t>(keyword_.back());
  last_other_ = other_case(last_);
}

size_t AdFilter::next_candidate(const uint8_t* bytes, size_t from, size_t end) const {
  // The keyword's last byte is read gap places further: candidates stop
  // that much short of the end.
  const size_t gap = keyword_.size() - 1;
  if (end <= gap || from >= end - gap) return end;
  const size_t stop = end - gap;
  const Needle needle{
      first_, first_other_,
      last_,  last_other_,
      gap,    !one_bit_at_most(first_, first_other_) || !one_bit_at_most(last_, last_other_)};
  size_t i = from;
  for (;;) {
    i = vector_scan(needle, bytes, i, stop);
    // The vector loop stopped at a candidate or short of the end; the
    // bytes from there are looked at one by one up to the next block.
    const size_t block_end = std::min(stop, i + kScanBlock);
    for (; i < block_end; ++i) {
      if (needle.at(bytes, i)) return i;
    }
    if (i >= stop) return end;
  }
}

size_t AdFilter::first_passing(const uint8_t* records, size_t count) const {
  if (keyword_.empty()) {
    size_t i = 0;
    while (i < count && !passes(records + i * kAdRecordSize)) ++i;
    return i;
  }
  // A record that passes holds the keyword's first and last bytes, at the
  // keyword's distance, in its searched span; each record with such a place
  // is tested whole, once.
  const size_t end = count * kAdRecordSize;
  for (size_t at = next_candidate(records, 0, end); at < end;) {
    const size_t record = at / kAdRecordSize;
    const size_t within = at % kAdRecordSize;
    if (within > kSearchedFrom && within < kSearchedTo) {
      if (passes(records + record * kAdRecordSize)) return record;
      at = next_candidate(records, (record + 1) * kAdRecordSize, end);
    } else {
      at = next_candidate(records, at + 1, end);
    }
  }
  return count;
}

bool AdFilter::passes(const uint8_t* ad) const {
  // A deleted ad is skipped before anything else.
  if (ad[kAdDeletedOffset] != 0) return false;
  if (!name_filter_.empty() &&
      !same_caller(text_field_view(ad + kAdSellerOffset, kAdSellerWidth), name_filter_)) {
    return false;
  }
  if (!since_date_.empty() && text_field_view(ad + kAdDateOffset, kAdDateWidth) < since_date_) {
    return false;
  }
  return keyword_.empty() || keyword_in(ad);
}

bool AdFilter::keyword_in(const uint8_t* ad) const {
  // The whole span is folded to one letter case and searched at once; a match is
  // one only where it lies within the text of a single field, not across a
  // length byte or in the blanks and stale bytes behind a text.
  std::array<char, kSearchedTo - kSearchedFrom> folded;
  for (size_t i = 0; i < folded.size(); ++i) {
    const uint8_t c = ad[kSearchedFrom + i];
    folded[i] = static_cast<char>(fold_letter_case(c));
  }
  const std::string_view span(folded.data(), folded.size());
  for (size_t at = span.find(keyword_); at != std::string_view::npos;
       at = span.find(keyword_, at + 1)) {
    if (inside_a_field(ad, kSearchedFrom + at, keyword_.size())) return true;
  }
  return false;
}

}  // namespace zobek
