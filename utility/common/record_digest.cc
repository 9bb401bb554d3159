// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/common/record_digest.h"

#include <cstddef>

#include "shared/records.h"

namespace zobek {
namespace {

uint64_t fnv1a(const uint8_t* bytes, size_t n, size_t skip_from, size_t skip_to) {
  // The skipped bytes count as zeros; three runs without a test per byte.
  uint64_t h = 14695981039346656037ULL;
  for (size_t i = 0; i < skip_from; ++i) h = (h ^ bytes[i]) * 1099511628211ULL;
  for (size_t i = skip_from; i < skip_to && i < n; ++i) h *= 1099511628211ULL;
  for (size_t i = skip_to; i < n; ++i) h = (h ^ bytes[i]) * 1099511628211ULL;
  return h;
}

}  // namespace

uint64_t ad_digest(const uint8_t* record) {
  return fnv1a(record, kAdRecordSize, kAdDeletedOffset, kAdDeletedOffset + 1);
}

uint64_t message_digest(const uint8_t* record) {
  return fnv1a(record, kMessageRecordSize, kMsgDeletedOffset, kMessageRecordSize);
}

}  // namespace zobek
