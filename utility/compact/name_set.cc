#include "utility/compact/name_set.h"

#include <algorithm>

namespace zobek {
namespace {

constexpr size_t kFirstEntries = 1024;  // a power of two

// FNV-1a: names are short, and the set needs no defence against chosen
// collisions (they are a board's own callers).
uint32_t hash_of(std::string_view name) {
  uint32_t h = 2166136261u;
  for (const char c : name) {
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  return h;
}

}  // namespace

size_t NameSet::entry_of(std::string_view wanted, uint32_t hash) const {
  const size_t mask = table_.size() - 1;
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    const uint32_t held = table_[at];
    if (held == 0) return at;
    if (hashes_[held - 1] == hash && name(held - 1) == wanted) return at;
  }
}

void NameSet::grow() {
  table_.assign(table_.empty() ? kFirstEntries : table_.size() * 2, 0);
  const size_t mask = table_.size() - 1;
  for (size_t i = 0; i < hashes_.size(); ++i) {
    size_t at = hashes_[i] & mask;
    while (table_[at] != 0) at = (at + 1) & mask;
    table_[at] = static_cast<uint32_t>(i + 1);
  }
}

bool NameSet::insert(std::string_view wanted) {
  wanted = wanted.substr(0, kWidth);
  // At most half full, so a search soon meets an empty entry.
  if (2 * (size() + 1) > table_.size()) grow();
  const uint32_t hash = hash_of(wanted);
  const size_t at = entry_of(wanted, hash);
  if (table_[at] != 0) return false;
  const size_t i = size();
  if (i % kBlockNames == 0) blocks_.push_back(std::make_unique<char[]>(kBlockNames * kSlot));
  char* slot = blocks_.back().get() + (i % kBlockNames) * kSlot;
  slot[0] = static_cast<char>(wanted.size());
  std::copy(wanted.begin(), wanted.end(), slot + 1);
  hashes_.push_back(hash);
  table_[at] = static_cast<uint32_t>(size());
  return true;
}

}  // namespace zobek
