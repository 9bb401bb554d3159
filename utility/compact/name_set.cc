#include "utility/compact/name_set.h"

#include <algorithm>
#include <cstring>

namespace zobek {
namespace {

constexpr size_t kFirstSlots = 1024;
// The largest table expect() starts with: 448398 slots (1.8 MB) for 336297
// names.
constexpr size_t kMostExpectedSlots = 448398;
constexpr uint8_t kBlank = ' ';
// The first byte of a stored name: the count of its bytes kept, and this
// bit when its length is not the full width (a byte with the length
// follows then).
constexpr uint8_t kShortName = 0x80;
constexpr size_t kLongestStored = 2 + NameSet::kWidth;

uint64_t mix(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

int bits_for(uint64_t n) {
  int bits = 1;
  while (bits < 32 && (uint64_t{1} << bits) <= n) ++bits;
  return bits;
}

}  // namespace

NameSet::Key NameSet::key_of(std::string_view name) {
  name = name.substr(0, kWidth);
  size_t kept = name.size();
  // The door pads names with blanks: eight of them at a time first.
  uint64_t blanks;
  std::memset(&blanks, kBlank, sizeof blanks);
  while (kept >= 8) {
    uint64_t word;
    std::memcpy(&word, name.data() + kept - 8, 8);
    if (word != blanks) break;
    kept -= 8;
  }
  while (kept > 0 && static_cast<uint8_t>(name[kept - 1]) == kBlank) --kept;
  Key key;
  key.length = static_cast<uint8_t>(name.size());
  key.kept = static_cast<uint8_t>(kept);
  key.bytes = reinterpret_cast<const uint8_t*>(name.data());
  key.hash = hash_of(key);
  return key;
}

// Eight bytes at a time; names are short, and the set needs no defence
// against chosen collisions (they are a board's own callers).
uint64_t NameSet::hash_of(const Key& key) {
  uint64_t h = (uint64_t{key.length} << 8 | key.kept) * 0x9E3779B97F4A7C15ULL;
  size_t i = 0;
  for (; i + 8 <= key.kept; i += 8) {
    uint64_t word;
    std::memcpy(&word, key.bytes + i, 8);
    h = (h ^ word) * 0x100000001B3ULL;
    h ^= h >> 29;
  }
  uint64_t tail = 0;
  for (size_t j = 0; i + j < key.kept; ++j) tail |= uint64_t{key.bytes[i + j]} << (8 * j);
  return mix(h ^ tail);
}

void NameSet::fetch_slot(const Key& key) const {
  if (!table_.empty()) __builtin_prefetch(table_.data() + slot_of(key.hash));
}

void NameSet::fetch_name(const Key& key) const {
  if (table_.empty()) return;
  // The name the first slot points at, when it may be this one.
  const uint32_t held = table_[slot_of(key.hash)];
  if (held != 0 && tag_matches(held, key.hash)) {
    const uint32_t place = place_in(held);
    __builtin_prefetch(blocks_[place / kBlock].get() + place % kBlock);
  }
}

uint32_t NameSet::stored_at(uint32_t place, Key* key) const {
  const uint8_t* p = blocks_[place / kBlock].get() + place % kBlock;
  const bool full = (p[0] & kShortName) == 0;
  key->kept = p[0] & ~kShortName;
  key->length = full ? static_cast<uint8_t>(kWidth) : p[1];
  key->bytes = p + (full ? 1 : 2);
  return place + (full ? 1 : 2) + key->kept;
}

bool NameSet::stored_equals(uint32_t place, const Key& key) const {
  Key held;
  stored_at(place, &held);
  return held.length == key.length && held.kept == key.kept &&
         std::memcmp(held.bytes, key.bytes, key.kept) == 0;
}

uint32_t NameSet::store(const Key& key) {
  if (blocks_.empty() || block_used_.back() + kLongestStored > kBlock) {
    blocks_.push_back(std::make_unique<uint8_t[]>(kBlock));
    block_used_.push_back(0);
  }
  const uint32_t place = static_cast<uint32_t>((blocks_.size() - 1) * kBlock + block_used_.back());
  uint8_t* p = blocks_.back().get() + block_used_.back();
  const bool full = key.length == kWidth;
  *p++ = static_cast<uint8_t>(key.kept | (full ? 0 : kShortName));
  if (!full) *p++ = key.length;
  std::memcpy(p, key.bytes, key.kept);
  block_used_.back() += (full ? 1 : 2) + key.kept;
  return place;
}

size_t NameSet::slots_after(size_t slots) { return slots + slots / 2; }

void NameSet::expect(size_t names) {
  if (!table_.empty()) return;
  size_t slots = kFirstSlots;
  while (names_at(slots) < names && slots_after(slots) <= kMostExpectedSlots) {
    slots = slots_after(slots);
  }
  first_slots_ = slots;
}

// The old table goes first; the new one is filled from the blocks, whose
// names are all different, so no name is compared.
void NameSet::grow() {
  const size_t slots =
      table_.empty() ? std::max(first_slots_, kFirstSlots) : slots_after(table_.size());
  grow_at_ = names_at(slots);
  // Places up to the blocks that the names before the next growth can
  // fill, and one more to tell a place from an empty slot.
  const uint64_t places =
      (blocks_.size() + 1) * kBlock + (grow_at_ - size_) * kLongestStored + kBlock + 1;
  place_bits_ = bits_for(places);
  place_mask_ = place_bits_ >= 32 ? ~uint32_t{0} : (uint32_t{1} << place_bits_) - 1;
  tag_mask_ = place_bits_ >= 32 ? 0 : (uint32_t{1} << (32 - place_bits_)) - 1;
  table_ = {};
  table_.assign(slots, 0);
  // A few names ahead have their slots fetched while one is placed.
  constexpr size_t kAhead = 16;
  struct Pending {
    uint64_t hash;
    uint32_t place;
  };
  Pending ring[kAhead];
  size_t seen = 0;
  auto place_one = [&](const Pending& p) {
    size_t slot = slot_of(p.hash);
    while (table_[slot] != 0) slot = slot + 1 == table_.size() ? 0 : slot + 1;
    table_[slot] = entry_of(p.hash, p.place);
  };
  for (size_t b = 0; b < blocks_.size(); ++b) {
    const uint32_t start = static_cast<uint32_t>(b * kBlock);
    for (uint32_t place = start; place < start + block_used_[b];) {
      Key key;
      const uint32_t next = stored_at(place, &key);
      const uint64_t hash = hash_of(key);
      __builtin_prefetch(table_.data() + slot_of(hash));
      if (seen >= kAhead) place_one(ring[seen % kAhead]);
      ring[seen % kAhead] = {hash, place};
      ++seen;
      place = next;
    }
  }
  for (size_t i = seen > kAhead ? seen - kAhead : 0; i < seen; ++i) place_one(ring[i % kAhead]);
}

bool NameSet::insert(const Key& key) {
  if (size_ + 1 > grow_at_) grow();
  size_t slot = slot_of(key.hash);
  for (;;) {
    const uint32_t held = table_[slot];
    if (held == 0) break;
    if (tag_matches(held, key.hash) && stored_equals(place_in(held), key)) return false;
    slot = slot + 1 == table_.size() ? 0 : slot + 1;
  }
  table_[slot] = entry_of(key.hash, store(key));
  ++size_;
  return true;
}

}  // namespace zobek
