// The filters of an ad search, tested on an ad's stored bytes: the deleted
// byte, the seller's name, the date and the keyword, each on the trimmed
// text of its field as decoding would give it, but without building any
// string. A search decodes only the ads that pass, so a scan of a large
// category runs at about the speed of reading its file.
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
  // seller equals name_filter (letter case counting), its date is not before
  // since_date in byte order, and the keyword is in its title or one of its
  // description lines, ignoring the case of a to z.
  bool passes(const uint8_t* ad) const;

 private:
  bool keyword_in(const uint8_t* ad) const;

  std::string name_filter_;
  std::string since_date_;
  std::string keyword_;  // upper case
};

}  // namespace zobek
