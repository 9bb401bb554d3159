// SPDX-License-Identifier: GPL-2.0-or-later
// The set of names the names rebuild has met so far, to tell a recipient's
// first occurrence from its repeats in constant time per message. Names are
// compared as stored: byte by byte, letter case and trailing blanks
// counting.
//
// Its memory grows with the number of distinct names (a board's callers),
// never with the number of messages, and stays small for many of them: the
// names lie back to back in blocks, each without its trailing blanks (the
// door pads every recipient with blanks to 40 characters), so "JOHN DOE"
// takes 9 bytes; the table of their places holds 4 bytes a name plus a
// quarter spare. A table place holds the name's place in the blocks and,
// in the bits that leaves, a few bits of its hash, so that most names that
// are not the one looked for are passed over without reading them. The
// table grows by half when three quarters are used and is then filled
// again from the blocks, so the old table is gone before the new one is
// made. Some 4 GB of names (a hundred million recipients) is the most it
// holds; no message file comes near.
//
// The rebuild hands it the recipients of a run of messages at once
// (insert_run), so that the waits for memory of several lookups overlap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace zobek {

class NameSet {
 public:
  // The longest name held; a longer one counts by its first 40 bytes.
  static constexpr size_t kWidth = 40;

  // A name as the set looks it up: its length, its bytes before the
  // trailing blanks, its hash. The bytes are read a word at a time up to
  // the full width, so they lie in a field of the width (or a copy padded
  // to it).
  struct Key {
    uint8_t length = 0;
    uint8_t kept = 0;
    const uint8_t* bytes = nullptr;  // the caller's, valid while it is used
    uint64_t hash = 0;
  };
  // The key of a text field of the width as stored: a length byte (taken
  // as 40 when above), then 40 bytes.
  static Key key_of_field(const uint8_t* field);

  // Starts the table at the size that `names` names need (or no more than
  // some 2 MB, however many), so that a set that is to hold many does not
  // grow through all the small sizes first. The sizes it grows through
  // from there are those it would have grown through anyway. Only before
  // the first insert.
  void expect(size_t names);

  // Adds the name; true when it was not in the set yet.
  bool insert(std::string_view name);
  bool insert(const Key& key);
  // Adds the names of a run of keys in their order; fresh[i] tells whether
  // keys[i] was not in the set before (a repeat within the run counts at
  // its first). Returns the number of fresh names. While one name is
  // looked up, the memory that the lookups of names some places further
  // on will read is fetched, so that the memory of several names is on its
  // way at the same time; the table makes room for the whole run first.
  size_t insert_run(const Key* keys, size_t count, bool* fresh);

  size_t size() const { return size_; }

 private:
  static constexpr size_t kBlock = 64 * 1024;

  static uint64_t hash_of(const Key& key);
  bool stored_equals(uint32_t place, const Key& key) const;
  uint32_t store(const Key& key);
  // Reads the stored name at `place` into *key (without its hash);
  // returns the place behind it.
  uint32_t stored_at(uint32_t place, Key* key) const;
  size_t slot_of(uint64_t hash) const {
    return static_cast<size_t>((hash >> 32) * table_.size() >> 32);
  }
  uint32_t tag_of(uint64_t hash) const { return static_cast<uint32_t>(hash) & tag_mask_; }
  uint32_t entry_of(uint64_t hash, uint32_t place) const {
    return (place_bits_ >= 32 ? 0 : tag_of(hash) << place_bits_) | (place + 1);
  }
  bool tag_matches(uint32_t entry, uint64_t hash) const {
    return place_bits_ >= 32 || entry >> place_bits_ == tag_of(hash);
  }
  uint32_t place_in(uint32_t entry) const { return (entry & place_mask_) - 1; }
  // The table's next size, and the names it holds before it grows again.
  static size_t slots_after(size_t slots);
  static size_t names_at(size_t slots) { return slots / 4 * 3; }
  void grow();

  std::vector<std::unique_ptr<uint8_t[]>> blocks_;
  std::vector<uint32_t> block_used_;
  // 0: empty; otherwise tag << place_bits_ | (place + 1).
  std::vector<uint32_t> table_;
  int place_bits_ = 32;
  uint32_t place_mask_ = ~uint32_t{0};
  uint32_t tag_mask_ = 0;
  size_t size_ = 0;
  size_t grow_at_ = 0;
  size_t first_slots_ = 0;  // expect's
};

}  // namespace zobek
