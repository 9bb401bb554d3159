#include "door/ads/ad_filter.h"

#include <algorithm>
#include <array>
#include <cstddef>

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

}  // namespace

AdFilter::AdFilter(std::string name_filter, std::string_view since_date, std::string_view keyword)
    : name_filter_(std::move(name_filter)),
      since_date_(since_date.substr(0, 8)),
      keyword_(keyword) {
  upper_case(keyword_);
}

bool AdFilter::passes(const uint8_t* ad) const {
  // A deleted ad is skipped before anything else.
  if (ad[kAdDeletedOffset] != 0) return false;
  if (!name_filter_.empty() &&
      text_field_view(ad + kAdSellerOffset, kAdSellerWidth) != name_filter_) {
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
