// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/common/record_digest.h"

#include <array>
#include <cstddef>

#include "shared/records.h"
#include "shared/text_field.h"

namespace zobek {
namespace {

constexpr uint64_t kBasis = 14695981039346656037ULL, kPrime = 1099511628211ULL;

uint64_t fnv1a(const uint8_t* bytes, size_t n, size_t skip_from, size_t skip_to) {
  // The skipped bytes count as zeros; three runs without a test per byte.
  uint64_t h = kBasis;
  for (size_t i = 0; i < skip_from; ++i) h = (h ^ bytes[i]) * kPrime;
  for (size_t i = skip_from; i < skip_to && i < n; ++i) h *= kPrime;
  for (size_t i = skip_to; i < n; ++i) h = (h ^ bytes[i]) * kPrime;
  return h;
}

}  // namespace

uint64_t ad_digest(const uint8_t* record) {
  return fnv1a(record, kAdRecordSize, kAdDeletedOffset, kAdDeletedOffset + 1);
}

void ad_digests(const uint8_t* record, uint64_t* whole, uint64_t* undated) {
  static_assert(kAdDateOffset + kAdDateWidth + 1 <= kAdDeletedOffset);
  static const std::array<uint8_t, kAdDateWidth + 1> blank = [] {
    std::array<uint8_t, kAdDateWidth + 1> b{};
    encode_text_field(b.data(), kAdDateWidth, "", true);
    return b;
  }();
  uint64_t h = kBasis;
  for (size_t i = 0; i < kAdDateOffset; ++i) h = (h ^ record[i]) * kPrime;
  uint64_t a = h, b = h;
  const size_t date_end = kAdDateOffset + kAdDateWidth + 1;
  for (size_t i = kAdDateOffset; i < date_end; ++i) {
    a = (a ^ record[i]) * kPrime;
    b = (b ^ blank[i - kAdDateOffset]) * kPrime;
  }
  // The two run side by side from here: the same bytes on from two states.
  for (size_t i = date_end; i < kAdDeletedOffset; ++i) {
    a = (a ^ record[i]) * kPrime;
    b = (b ^ record[i]) * kPrime;
  }
  a *= kPrime;  // the deleted mark, as a zero
  b *= kPrime;
  for (size_t i = kAdDeletedOffset + 1; i < kAdRecordSize; ++i) {
    a = (a ^ record[i]) * kPrime;
    b = (b ^ record[i]) * kPrime;
  }
  *whole = a;
  *undated = b;
}

uint64_t message_digest(const uint8_t* record) {
  return fnv1a(record, kMessageRecordSize, kMsgDeletedOffset, kMessageRecordSize);
}

}  // namespace zobek
