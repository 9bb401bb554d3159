// SPDX-License-Identifier: GPL-2.0-or-later
// The record decoders of the data files (ad, message, name entry) on any
// bytes a file may hold. The input is read as a file of each kind in turn:
// every whole record of it, and its start padded with zeros to one record.
//
// Properties: a decoded record encodes back to bytes that decode to the same
// record, and encoding that is stable (the stored form is a fixed point);
// every text field keeps exactly the stored characters it shows (the field's
// start, at most its width, no trailing blank or control character); the
// deleted mark and the message's record number come back byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "shared/caller_file.h"
#include "shared/records.h"
#include "shared/text_field.h"

namespace zobek::fuzz {
namespace {

struct Field {
  const char* name;
  size_t offset;
  size_t width;
};

// A decoded text of a field stored at `offset`: what the bytes say, no more.
void check_text(const char* record, const Field& f, const std::string& text, const uint8_t* stored,
                const uint8_t* encoded) {
  const std::string where = std::string(record) + " " + f.name + " \"" + shown(text) + "\"";
  FUZZ_CHECK(text.size() <= f.width, where);
  FUZZ_CHECK(text.size() <= stored[f.offset], where);
  FUZZ_CHECK(text.empty() || static_cast<uint8_t>(text.back()) > 32, where);
  FUZZ_CHECK(std::memcmp(text.data(), stored + f.offset + 1, text.size()) == 0, where);
  FUZZ_CHECK(std::memcmp(text.data(), encoded + f.offset + 1, text.size()) == 0, where);
  FUZZ_CHECK(text_field_view(stored + f.offset, f.width) == text, where);
}

template <size_t N>
void check_stable(const char* record, const std::array<uint8_t, N>& once,
                  const std::array<uint8_t, N>& twice) {
  if (once == twice) return;
  size_t at = 0;
  while (once[at] == twice[at]) ++at;
  FUZZ_CHECK(once == twice, std::string(record) + ": the stored form changes at byte " +
                                std::to_string(at) + " when decoded and encoded again");
}

void check_ad(const uint8_t* stored) {
  const AdRecord ad = decode_ad(stored);
  const AdBytes e = encode_ad(ad);
  const AdRecord again = decode_ad(e.data());
  check_stable("ad", e, encode_ad(again));
  std::vector<std::pair<Field, const std::string*>> fields = {
      {{"seller", kAdSellerOffset, kAdSellerWidth}, &ad.seller},
      {{"date", kAdDateOffset, kAdDateWidth}, &ad.date},
      {{"phone", kAdPhoneOffset, kAdPhoneWidth}, &ad.phone},
      {{"extra", kAdExtraOffset, kAdExtraWidth}, &ad.extra},
      {{"title", kAdTitleOffset, kAdTitleWidth}, &ad.title},
      {{"price", kAdPriceOffset, kAdPriceWidth}, &ad.price}};
  for (size_t i = 0; i < kAdDescriptionLines; ++i) {
    fields.push_back(
        {{"description", kAdDescriptionOffset + i * (kAdDescriptionWidth + 1), kAdDescriptionWidth},
         &ad.description[i]});
  }
  for (const auto& [field, text] : fields) check_text("ad", field, *text, stored, e.data());
  FUZZ_CHECK(again.seller == ad.seller && again.date == ad.date && again.phone == ad.phone &&
                 again.extra == ad.extra && again.title == ad.title &&
                 again.description == ad.description && again.price == ad.price,
             "ad: the encoded record decodes to another");
  FUZZ_CHECK(e[kAdDeletedOffset] == stored[kAdDeletedOffset] && again.deleted == ad.deleted,
             "ad: deleted mark");
  // The unpadded form says the same.
  const AdBytes bare = encode_ad(ad, false);
  FUZZ_CHECK(encode_ad(decode_ad(bare.data())) == e, "ad: the unpadded form decodes to another");
}

void check_message(const uint8_t* stored) {
  const MessageRecord m = decode_message(stored);
  const MessageBytes e = encode_message(m);
  const MessageRecord again = decode_message(e.data());
  check_stable("message", e, encode_message(again));
  std::vector<std::pair<Field, const std::string*>> fields = {
      {{"recipient", kMsgRecipientOffset, kMsgRecipientWidth}, &m.recipient},
      {{"sender", kMsgSenderOffset, kMsgSenderWidth}, &m.sender},
      {{"date", kMsgDateOffset, kMsgDateWidth}, &m.date},
      {{"title", kMsgTitleOffset, kMsgTitleWidth}, &m.title},
      {{"price", kMsgPriceOffset, kMsgPriceWidth}, &m.price},
      {{"phone", kMsgPhoneOffset, kMsgPhoneWidth}, &m.phone}};
  for (size_t i = 0; i < kMsgLines; ++i) {
    fields.push_back(
        {{"line", kMsgLinesOffset + i * (kMsgLineWidth + 1), kMsgLineWidth}, &m.lines[i]});
  }
  for (const auto& [field, text] : fields) check_text("message", field, *text, stored, e.data());
  FUZZ_CHECK(again.recipient == m.recipient && again.sender == m.sender && again.date == m.date &&
                 again.title == m.title && again.price == m.price && again.phone == m.phone &&
                 again.lines == m.lines,
             "message: the encoded record decodes to another");
  FUZZ_CHECK(e[kMsgDeletedOffset] == stored[kMsgDeletedOffset], "message: deleted mark");
  FUZZ_CHECK(std::memcmp(&e[kMsgRecordNoOffset], stored + kMsgRecordNoOffset, 4) == 0 &&
                 again.record_no == m.record_no,
             "message: record number " + std::to_string(m.record_no));
  const MessageBytes bare = encode_message(m, false);
  FUZZ_CHECK(encode_message(decode_message(bare.data())) == e,
             "message: the unpadded form decodes to another");
}

void check_name(const uint8_t* stored) {
  const MessageNameRecord r = decode_name(stored);
  const NameBytes e = encode_name(r);
  check_stable("name", e, encode_name(decode_name(e.data())));
  check_text("name", {"name", 0, kNameWidth}, r.name, stored, e.data());
  FUZZ_CHECK(decode_name(e.data()).name == r.name, "name: the encoded entry decodes to another");
  FUZZ_CHECK(e[kNameDeletedOffset] == stored[kNameDeletedOffset], "name: deleted mark");
  FUZZ_CHECK(e[0] == kNameWidth, "name: an entry is stored padded to its width");
}

// A CALLERS.DAT record: what it decodes to encodes to a record that
// decodes to the same, with at most five searches of known categories.
void check_caller(const uint8_t* stored) {
  const CallerRecord c = decode_caller(stored);
  FUZZ_CHECK(c.searches.size() <= kMaxSavedSearches, "caller: more than five searches");
  for (const SavedSearch& s : c.searches) {
    FUZZ_CHECK(s.category >= 0 && s.category <= kCategoryCount, "caller: a category out of range");
    FUZZ_CHECK(s.keyword.size() <= kSearchKeywordWidth, "caller: a keyword too long");
  }
  const CallerBytes e = encode_caller(c);
  const CallerRecord again = decode_caller(e.data());
  FUZZ_CHECK(
      again.name == c.name && again.last_visit == c.last_visit && again.searches == c.searches,
      "caller: the encoded record decodes to another");
  FUZZ_CHECK(encode_caller(again) == e, "caller: the encoding is not stable");
}

// Every whole record of the bytes as a file of that record size, and the
// first record padded with zeros when the bytes are shorter.
template <typename Check>
void each_record(const uint8_t* data, size_t size, size_t record_size, Check check) {
  for (size_t at = 0; at + record_size <= size; at += record_size) check(data + at);
  if (size < record_size) {
    std::vector<uint8_t> padded(data, data + size);
    padded.resize(record_size, 0);
    check(padded.data());
  }
}

}  // namespace
}  // namespace zobek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zobek;
  fuzz::each_record(data, size, kAdRecordSize, fuzz::check_ad);
  fuzz::each_record(data, size, kMessageRecordSize, fuzz::check_message);
  fuzz::each_record(data, size, kNameRecordSize, fuzz::check_name);
  fuzz::each_record(data, size, kCallerRecordSize, fuzz::check_caller);
  return 0;
}
