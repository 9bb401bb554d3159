// SPDX-License-Identifier: GPL-2.0-or-later
// The fixed records of the door's data files, shared by the door and the
// utility, with codecs that read and write them at their byte offsets
// (little-endian, no struct is ever laid over the bytes):
//   AD01.dat .. AD20.dat   AdRecord, 470 bytes
//   MESS.DAT               MessageRecord, 509 bytes
//   MESSNAME.DAT           MessageNameRecord, 42 bytes
//   DELTRK.DAT             DeletionFlags, one record of 22 bytes
// Decoding clamps every length byte to its field's width and cuts trailing
// characters of code 32 or less. Encoding pads the text fields with blanks to
// their width when asked (the stored form), except the date, which is always
// written as it stands.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace zobek {

// ---- AdRecord -------------------------------------------------------------
constexpr size_t kAdRecordSize = 470;
constexpr size_t kAdSellerOffset = 0, kAdSellerWidth = 40;
constexpr size_t kAdDateOffset = 41, kAdDateWidth = 8;
constexpr size_t kAdPhoneOffset = 50, kAdPhoneWidth = 14;
constexpr size_t kAdExtraOffset = 65, kAdExtraWidth = 5;
constexpr size_t kAdTitleOffset = 71, kAdTitleWidth = 20;
constexpr size_t kAdDescriptionOffset = 92, kAdDescriptionWidth = 60;  // line i at 31 + 61 i
constexpr size_t kAdDescriptionLines = 6;
// Where description line i (0 for line 1) stands in the record.
constexpr size_t ad_line_offset(size_t i) {
  return kAdDescriptionOffset + i * (kAdDescriptionWidth + 1);
}
constexpr size_t kAdPriceOffset = 458, kAdPriceWidth = 10;
constexpr size_t kAdDeletedOffset = 469;

struct AdRecord {
  std::string seller;
  std::string date;  // YYYYMMDD
  std::string phone;
  std::string extra;
  std::string title;
  std::array<std::string, kAdDescriptionLines> description;  // [0] is line 1
  std::string price;
  uint8_t deleted = 0;
  // In memory only, never written.
  int16_t category = 0;
  int32_t record_no = -1;
};

using AdBytes = std::array<uint8_t, kAdRecordSize>;

// pad: the stored form (every text field but the date padded to its width).
AdBytes encode_ad(const AdRecord& ad, bool pad = true);
// category and record_no are left at their defaults.
AdRecord decode_ad(const uint8_t* bytes);

// The ad file of category n (1..20): "AD01.dat" .. "AD20.dat".
constexpr int kCategoryCount = 20;
std::string ad_file_name(int category);

// ---- MessageRecord --------------------------------------------------------
constexpr size_t kMessageRecordSize = 509;
constexpr size_t kMsgRecipientOffset = 0, kMsgRecipientWidth = 40;
constexpr size_t kMsgSenderOffset = 41, kMsgSenderWidth = 40;
constexpr size_t kMsgDateOffset = 82, kMsgDateWidth = 8;
constexpr size_t kMsgTitleOffset = 91, kMsgTitleWidth = 20;
constexpr size_t kMsgPriceOffset = 112, kMsgPriceWidth = 10;
constexpr size_t kMsgPhoneOffset = 123, kMsgPhoneWidth = 14;
constexpr size_t kMsgLinesOffset = 138, kMsgLineWidth = 60;  // line i at 77 + 61 i
constexpr size_t kMsgLines = 6;
constexpr size_t kMsgDeletedOffset = 504;
constexpr size_t kMsgRecordNoOffset = 505;

struct MessageRecord {
  std::string recipient;
  std::string sender;
  std::string date;  // YYYYMMDD
  std::string title;
  std::string price;
  std::string phone;
  std::array<std::string, kMsgLines> lines;  // [0] is line 1
  uint8_t deleted = 0;
  int32_t record_no = -1;  // stored at offset 505
};

using MessageBytes = std::array<uint8_t, kMessageRecordSize>;

MessageBytes encode_message(const MessageRecord& m, bool pad = true);
MessageRecord decode_message(const uint8_t* bytes);

// ---- MessageNameRecord ----------------------------------------------------
constexpr size_t kNameRecordSize = 42;
constexpr size_t kNameWidth = 40;
constexpr size_t kNameDeletedOffset = 41;

struct MessageNameRecord {
  std::string name;  // decoded: trailing blanks cut
  uint8_t deleted = 0;
};

using NameBytes = std::array<uint8_t, kNameRecordSize>;

// The name is always stored blank-padded to 40.
NameBytes encode_name(const MessageNameRecord& r);
MessageNameRecord decode_name(const uint8_t* bytes);

// ---- DeletionFlags (DELTRK.DAT) -------------------------------------------
constexpr size_t kDeletionFlagsSize = 22;
constexpr int kMessFlag = 21;      // MESS.DAT holds deleted messages
constexpr int kMessNameFlag = 22;  // MESSNAME.DAT needs a rebuild

struct DeletionFlags {
  std::array<uint8_t, kDeletionFlagsSize> bytes{};
  // Byte n, 1-based as the files are described: 1..20 ad files, 21, 22.
  uint8_t& operator[](int n) { return bytes[static_cast<size_t>(n - 1)]; }
  uint8_t operator[](int n) const { return bytes[static_cast<size_t>(n - 1)]; }
};

// ---- File names -----------------------------------------------------------
inline constexpr const char* kDeletionFlagsFile = "DELTRK.DAT";
inline constexpr const char* kMessageFile = "MESS.DAT";
inline constexpr const char* kMessageNameFile = "MESSNAME.DAT";
inline constexpr const char* kConfigFile = "ZOBEK.CNF";
inline constexpr const char* kCategoryFile = "CATEGORY.DAT";
inline constexpr const char* kPeopleFile = "PEOPLE.FIL";

}  // namespace zobek
