// The set of names the names rebuild has met so far, to tell a recipient's
// first occurrence from its repeats in constant time per message. Names are
// compared as stored: byte by byte, letter case and trailing blanks
// counting. The set holds each distinct name once, in a slot of its own,
// with an open-addressed table of their numbers: its memory grows with the
// number of distinct names (a board's callers), under 70 bytes each, never
// with the number of messages.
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

  // Adds the name; true when it was not in the set yet.
  bool insert(std::string_view name);
  size_t size() const { return hashes_.size(); }

 private:
  static constexpr size_t kSlot = kWidth + 1;  // the length, then the bytes

  // Names are kept in blocks of a fixed size, so that growing the set
  // never copies them nor holds two copies at once.
  static constexpr size_t kBlockNames = 1024;

  std::string_view name(size_t i) const {
    const char* slot = blocks_[i / kBlockNames].get() + (i % kBlockNames) * kSlot;
    return std::string_view(slot + 1, static_cast<uint8_t>(slot[0]));
  }
  // The table entry of name: the one holding it, or the empty one where it
  // goes.
  size_t entry_of(std::string_view name, uint32_t hash) const;
  void grow();

  std::vector<std::unique_ptr<char[]>> blocks_;
  std::vector<uint32_t> hashes_;  // of name i, kept for growing the table
  std::vector<uint32_t> table_;   // 0: empty; i + 1: name i
};

}  // namespace zobek
