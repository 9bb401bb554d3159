#include "door/ads/ad_filter.h"

#include <algorithm>
#include <array>
#include <cstddef>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "shared/caller_name.h"
#include "shared/records.h"
#include "shared/text.h"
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

bool is_letter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The candidate scan's bytes at a time. The vector loops below look at a
// whole block at once; a block with a candidate is looked at again byte by
// byte.
constexpr size_t kScanBlock = 64;

// Where a keyword may stand: its first byte at i and its last at i + gap,
// each folded (or-ed with its mask) equal to its value.
struct Needle {
  uint8_t first, first_fold, last, last_fold;
  size_t gap;
  bool at(const uint8_t* b, size_t i) const {
    return static_cast<uint8_t>(b[i] | first_fold) == first &&
           static_cast<uint8_t>(b[i + gap] | last_fold) == last;
  }
};

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The whole blocks from `from` before `stop` without a candidate are
// skipped; returns the start of the first block that may hold one (or of
// the tail shorter than a block). SSE2 belongs to every x86-64; AVX2, where
// the processor has it, looks at twice the bytes per step.
__attribute__((target("avx2"))) inline __m256i hits_avx2(const Needle& n, const uint8_t* at) {
  const __m256i head = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  const __m256i tail = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + n.gap));
  const __m256i first = _mm256_set1_epi8(static_cast<char>(n.first));
  const __m256i first_fold = _mm256_set1_epi8(static_cast<char>(n.first_fold));
  const __m256i last = _mm256_set1_epi8(static_cast<char>(n.last));
  const __m256i last_fold = _mm256_set1_epi8(static_cast<char>(n.last_fold));
  return _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(head, first_fold), first),
                          _mm256_cmpeq_epi8(_mm256_or_si256(tail, last_fold), last));
}

// The keyword's first byte alone: half the work of hits_avx2, and enough to
// pass over most blocks.
__attribute__((target("avx2"))) inline __m256i heads_avx2(const Needle& n, const uint8_t* at) {
  const __m256i head = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  return _mm256_cmpeq_epi8(_mm256_or_si256(head, _mm256_set1_epi8(static_cast<char>(n.first_fold))),
                           _mm256_set1_epi8(static_cast<char>(n.first)));
}

__attribute__((target("avx2"))) size_t scan_avx2(const Needle& n, const uint8_t* b, size_t from,
                                                 size_t stop) {
  size_t i = from;
  for (; i + kScanBlock <= stop; i += kScanBlock) {
    const __m256i heads = _mm256_or_si256(heads_avx2(n, b + i), heads_avx2(n, b + i + 32));
    if (_mm256_movemask_epi8(heads) == 0) continue;
    const __m256i any = _mm256_or_si256(hits_avx2(n, b + i), hits_avx2(n, b + i + 32));
    if (_mm256_movemask_epi8(any) != 0) break;
  }
  return i;
}

size_t scan_sse2(const Needle& n, const uint8_t* b, size_t from, size_t stop) {
  const __m128i first = _mm_set1_epi8(static_cast<char>(n.first));
  const __m128i first_fold = _mm_set1_epi8(static_cast<char>(n.first_fold));
  const __m128i last = _mm_set1_epi8(static_cast<char>(n.last));
  const __m128i last_fold = _mm_set1_epi8(static_cast<char>(n.last_fold));
  auto hits = [&](size_t at) {
    const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at));
    const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at + n.gap));
    return _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(head, first_fold), first),
                         _mm_cmpeq_epi8(_mm_or_si128(tail, last_fold), last));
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
  return avx2 ? scan_avx2(n, b, from, stop) : scan_sse2(n, b, from, stop);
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
      keyword_(keyword) {
  upper_case(keyword_);
  auto fold = [](uint8_t c, uint8_t* value, uint8_t* mask) {
    *mask = is_letter(c) ? 0x20 : 0;
    *value = c | *mask;
  };
  if (!keyword_.empty()) fold(static_cast<uint8_t>(keyword_[0]), &first_, &first_fold_);
  if (!keyword_.empty()) fold(static_cast<uint8_t>(keyword_.back()), &last_, &last_fold_);
}

size_t AdFilter::next_candidate(const uint8_t* bytes, size_t from, size_t end) const {
  // The keyword's last byte is read gap places further: candidates stop
  // that much short of the end.
  const size_t gap = keyword_.size() - 1;
  if (end <= gap || from >= end - gap) return end;
  const size_t stop = end - gap;
  const Needle needle{first_, first_fold_, last_, last_fold_, gap};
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
  // The whole span is folded to upper case and searched at once; a match is
  // one only where it lies within the text of a single field, not across a
  // length byte or in the blanks and stale bytes behind a text.
  std::array<char, kSearchedTo - kSearchedFrom> folded;
  for (size_t i = 0; i < folded.size(); ++i) {
    const uint8_t c = ad[kSearchedFrom + i];
    folded[i] = static_cast<char>(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
  }
  const std::string_view span(folded.data(), folded.size());
  for (size_t at = span.find(keyword_); at != std::string_view::npos;
       at = span.find(keyword_, at + 1)) {
    if (inside_a_field(ad, kSearchedFrom + at, keyword_.size())) return true;
  }
  return false;
}

}  // namespace zobek
