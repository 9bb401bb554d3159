// SPDX-License-Identifier: GPL-2.0-or-later
// The filters of an ad search, tested on an ad's stored bytes: the deleted
// byte, the seller's name, the date and the keyword, each on the trimmed
// text of its field as decoding would give it, but without building any
// string. A search decodes only the ads that pass.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zobek {

class AdFilter {
 public:
  // Each filter empty when not wanted; only the first eight characters of
  // since_date count.
  AdFilter(std::string name_filter, std::string_view since_date, std::string_view keyword);

  // The ad of these 470 bytes is live and passes all three filters: its
  // seller is name_filter's caller (same_caller: letter case does not
  // count), its date is not before
  // since_date in byte order, and the keyword is in its title or one of its
  // description lines, ignoring letter case (of a to z and of the CP437
  // letters that have two, cp437_letters.h).
  bool passes(const uint8_t* ad) const;

  // The first of `count` records back to back (470 bytes each) that
  // passes; count when none does. With a keyword the run is searched as
  // one block, many bytes per instruction, for the places where its first
  // and last letters stand at the keyword's distance, and only records
  // that hold such a place are tested whole: a scan of a large category
  // runs at about the speed of reading its file.
  size_t first_passing(const uint8_t* records, size_t count) const;

 private:
  bool keyword_in(const uint8_t* ad) const;
  // The first byte at or after from, before end, where the keyword may
  // begin (its first and last bytes there, either letter case); end when
  // none.
  size_t next_candidate(const uint8_t* bytes, size_t from, size_t end) const;

  std::string name_filter_;
  std::string since_date_;
  std::string keyword_;  // folded_letter_case
  // The keyword's first and last bytes in both their letter cases (twice
  // the same byte for one that has no other case).
  uint8_t first_ = 0, first_other_ = 0, last_ = 0, last_other_ = 0;
};

}  // namespace zobek
