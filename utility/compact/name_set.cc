// SPDX-License-Identifier: GPL-2.0-or-later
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
constexpr uint64_t kBlanks = 0x2020202020202020ULL;  // eight of them
// The first byte of a stored name: the count of its bytes kept, and this
// bit when its length is not the full width (a byte with the length
// follows then).
constexpr uint8_t kShortName = 0x80;
constexpr size_t kLongestStored = 2 + NameSet::kWidth;
// How far ahead of the name looked up insert_run fetches the table slot of
// a name, and the stored name that slot points at.
constexpr size_t kSlotsAhead = 16;
constexpr size_t kNamesAhead = 8;

uint64_t mix(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

uint64_t word_at(const uint8_t* p) {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// The first n bytes of a word (n from 1 to 8).
uint64_t low_bytes(size_t n) { return ~uint64_t{0} >> (64 - 8 * n); }

// The first n bytes (n at most the width) of a and b are the same. Both
// are read a word at a time up to the width: a stored name has that room
// behind it in its block, a key's bytes are a field of the width.
bool same_bytes(const uint8_t* a, const uint8_t* b, size_t n) {
  uint64_t differ = 0;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) differ |= word_at(a + i) ^ word_at(b + i);
  if (i < n) differ |= (word_at(a + i) ^ word_at(b + i)) & low_bytes(n - i);
  return differ == 0;
}

int bits_for(uint64_t n) {
  int bits = 1;
  while (bits < 32 && (uint64_t{1} << bits) <= n) ++bits;
  return bits;
}

}  // namespace

NameSet::Key NameSet::key_of_field(const uint8_t* field) {
  Key key;
  key.length = static_cast<uint8_t>(std::min<size_t>(field[0], kWidth));
  key.bytes = field + 1;
  // The door pads names with blanks: eight of them at a time first.
  size_t kept = key.length;
  while (kept >= 8 && word_at(key.bytes + kept - 8) == kBlanks) kept -= 8;
  while (kept > 0 && key.bytes[kept - 1] == kBlank) --kept;
  key.kept = static_cast<uint8_t>(kept);
  key.hash = hash_of(key);
  return key;
}

// Eight bytes at a time; names are short, and the set needs no defence
// against chosen collisions (they are a board's own callers).
uint64_t NameSet::hash_of(const Key& key) {
  uint64_t h = (uint64_t{key.length} << 8 | key.kept) * 0x9E3779B97F4A7C15ULL;
  size_t i = 0;
  for (; i + 8 <= key.kept; i += 8) {
    h = (h ^ word_at(key.bytes + i)) * 0x100000001B3ULL;
    h ^= h >> 29;
  }
  const uint64_t tail = i < key.kept ? word_at(key.bytes + i) & low_bytes(key.kept - i) : 0;
  return mix(h ^ tail);
}

bool NameSet::insert(std::string_view name) {
  uint8_t field[1 + kWidth];
  name = name.substr(0, kWidth);
  field[0] = static_cast<uint8_t>(name.size());
  std::memset(field + 1, kBlank, kWidth);
  std::memcpy(field + 1, name.data(), name.size());
  return insert(key_of_field(field));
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
         same_bytes(held.bytes, key.bytes, key.kept);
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
  // The whole width, in a few moves rather than a copy of the name's own
  // length: the bytes past the name are no name's, and room for them is
  // there.
  std::memcpy(p, key.bytes, kWidth);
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

size_t NameSet::insert_run(const Key* keys, size_t count, bool* fresh) {
  while (size_ + count > grow_at_) grow();
  // No growth within the run: the table and how its places are cut stay
  // as they are, in locals that the stores of new names cannot change.
  uint32_t* const table = table_.data();
  const size_t slots = table_.size();
  const int place_bits = place_bits_;
  const uint32_t place_mask = place_mask_, tag_mask = tag_mask_;
  const auto slot_of = [slots](uint64_t hash) {
    return static_cast<size_t>((hash >> 32) * slots >> 32);
  };
  const auto tag_matches = [place_bits, tag_mask](uint32_t entry, uint64_t hash) {
    return place_bits >= 32 || entry >> place_bits == (static_cast<uint32_t>(hash) & tag_mask);
  };
  const auto place_in = [place_mask](uint32_t entry) { return (entry & place_mask) - 1; };
  size_t added = 0;
  for (size_t i = 0; i < count; ++i) {
    if (i + kSlotsAhead < count) __builtin_prefetch(table + slot_of(keys[i + kSlotsAhead].hash));
    if (i + kNamesAhead < count) {
      const uint64_t hash = keys[i + kNamesAhead].hash;
      const uint32_t held = table[slot_of(hash)];
      if (held != 0 && tag_matches(held, hash)) {
        const uint32_t place = place_in(held);
        __builtin_prefetch(blocks_[place / kBlock].get() + place % kBlock);
      }
    }
    const Key& key = keys[i];
    size_t slot = slot_of(key.hash);
    bool found = false;
    for (uint32_t held; (held = table[slot]) != 0; slot = slot + 1 == slots ? 0 : slot + 1) {
      if (tag_matches(held, key.hash) && stored_equals(place_in(held), key)) {
        found = true;
        break;
      }
    }
    if (!found) {
      table[slot] = entry_of(key.hash, store(key));
      ++size_;
      ++added;
    }
    fresh[i] = !found;
  }
  return added;
}

}  // namespace zobek
