// SPDX-License-Identifier: GPL-2.0-or-later
#include "shared/records.h"

#include <gtest/gtest.h>

#include <string>

#include "shared/text_field.h"

namespace zobek {
namespace {

// The length is passed along, so zero bytes inside a slot are kept and do not end the string.
std::string bytes_at(const uint8_t* record, size_t offset, size_t n) {
  return std::string(reinterpret_cast<const char*>(record + offset), n);
}

// The slot at offset as its bytes: the length byte, then width characters.
std::string slot(const uint8_t* record, size_t offset, size_t width) {
  return bytes_at(record, offset, width + 1);
}

// A stored slot: length byte width, the text, blanks to the width.
std::string padded(std::string_view text, size_t width) {
  // The length byte holds the width and not the length of the text: "abc" in a slot of 10 is the
  // byte 10, the three letters and seven blanks. The text must not be longer than the width, or
  // the unsigned subtraction below wraps around.
  std::string s(1, static_cast<char>(width));
  s.append(text);
  s.append(width - text.size(), ' ');
  return s;
}

// Here the length byte counts the text itself and zeros fill the rest: "1999" in a slot of 8 is
// the byte 4, the four digits and four zeros. The text must fit the width here too.
std::string unpadded(std::string_view text, size_t width) {
  std::string s(1, static_cast<char>(text.size()));
  s.append(text);
  s.append(width - text.size(), '\0');
  return s;
}

// Blank lines between filled ones, and a deleted mark of 1, let a shifted line or a dropped mark
// show.
AdRecord sample_ad() {
  AdRecord ad;
  ad.seller = "JOHN SMITH";
  ad.date = "19990307";
  ad.phone = "555-1234";
  ad.extra = "OBO";
  ad.title = "Bike";
  ad.description = {"Red", "", "Three gears", "", "", "Call after six"};
  ad.price = "120.00";
  ad.deleted = 1;
  return ad;
}

TEST(TextField, PaddedAndUnpaddedForms) {
  uint8_t b[11];
  std::fill(std::begin(b), std::end(b), 0xAA);  // stale bytes must not survive
  encode_text_field(b, 10, "abc", true);
  EXPECT_EQ(slot(b, 0, 10), padded("abc", 10));
  std::fill(std::begin(b), std::end(b), 0xAA);
  encode_text_field(b, 10, "abc", false);
  EXPECT_EQ(slot(b, 0, 10), unpadded("abc", 10));
  // Thirteen characters for a slot of ten: the last three are dropped and the length byte says 10.
  encode_text_field(b, 10, "0123456789XYZ", false);  // cut to the width
  EXPECT_EQ(slot(b, 0, 10), unpadded("0123456789", 10));
}

TEST(TextField, DecodeClampsTheLengthAndCutsTrailingControls) {
  // The length byte claims 255 but the slot is 5 wide, so the 'f' behind it must not turn up in
  // the text.
  uint8_t b[7] = {255, 'a', 'b', 'c', 'd', 'e', 'f'};
  EXPECT_EQ(decode_text_field(b, 5), "abcde");  // never reads past the slot
  EXPECT_EQ(raw_text_field(b, 5), "abcde");
  // Of the six characters, the blank, zero and tab at the end are cut, while the blank between the
  // letters stays. The raw form keeps them all, so its expected string is built with an explicit
  // length to get past the zero.
  const uint8_t stored[7] = {6, 'a', ' ', 'b', ' ', 0, '\t'};
  EXPECT_EQ(decode_text_field(stored, 6), "a b");
  EXPECT_EQ(raw_text_field(stored, 6), std::string("a b \0\t", 6));
  // 0xE9 is negative where char is signed. A signed comparison with the blank would take it for a
  // control character and cut it.
  const uint8_t high[4] = {3, 'x', 0xE9, ' '};
  EXPECT_EQ(decode_text_field(high, 3), "x\xe9");
  const uint8_t blank[4] = {3, ' ', ' ', ' '};
  EXPECT_EQ(decode_text_field(blank, 3), "");
}

// The offsets follow from the widths: 0 + 41 = 41 for the date, 41 + 9 = 50 for the phone, and so
// on to the price at 458, which takes 11 bytes. The deleted byte is then at 469 and the record is
// 470 bytes long. The date is checked apart because it is stored unpadded.
TEST(AdRecordCodec, StoredFormAtTheOffsets) {
  const AdBytes b = encode_ad(sample_ad());
  ASSERT_EQ(b.size(), 470u);
  struct Field {
    size_t offset, width;
    std::string text;
  } fields[] = {
      {0, 40, "JOHN SMITH"},
      {50, 14, "555-1234"},
      {65, 5, "OBO"},
      {71, 20, "Bike"},
      {92, 60, "Red"},
      {153, 60, ""},
      {214, 60, "Three gears"},
      {275, 60, ""},
      {336, 60, ""},
      {397, 60, "Call after six"},
      {458, 10, "120.00"},
  };
  for (const Field& f : fields) {
    SCOPED_TRACE(f.offset);
    EXPECT_EQ(slot(b.data(), f.offset, f.width), padded(f.text, f.width));
  }
  EXPECT_EQ(slot(b.data(), 41, 8), unpadded("19990307", 8));
  EXPECT_EQ(b[469], 1);
}

// The second argument of encode_ad switches off the blank padding of the other texts. The date has
// the unpadded form even when padding is on.
TEST(AdRecordCodec, DateIsNeverPaddedAndUnpaddedFieldsAreZeroFilled) {
  AdRecord ad = sample_ad();
  ad.date = "1999";
  const AdBytes stored = encode_ad(ad);
  EXPECT_EQ(slot(stored.data(), 41, 8), unpadded("1999", 8));
  const AdBytes raw = encode_ad(ad, false);
  EXPECT_EQ(slot(raw.data(), 0, 40), unpadded("JOHN SMITH", 40));
  EXPECT_EQ(slot(raw.data(), 397, 60), unpadded("Call after six", 60));
}

TEST(AdRecordCodec, RoundTripGivesTheTrimmedTexts) {
  AdRecord ad = sample_ad();
  ad.title = "Bike  ";  // trailing blanks do not come back
  const AdBytes b = encode_ad(ad);
  const AdRecord back = decode_ad(b.data());
  EXPECT_EQ(back.seller, "JOHN SMITH");
  EXPECT_EQ(back.date, "19990307");
  EXPECT_EQ(back.phone, "555-1234");
  EXPECT_EQ(back.extra, "OBO");
  EXPECT_EQ(back.title, "Bike");
  EXPECT_EQ(back.description, ad.description);
  EXPECT_EQ(back.price, "120.00");
  EXPECT_EQ(back.deleted, 1);
  // The 470 bytes hold no record number, so decoding leaves it at -1.
  EXPECT_EQ(back.record_no, -1);
}

// Taken as they stand, these lengths would run the title into the description at 92 and the price
// up to byte 713, far past the record. Held to the widths of 20 and 10, both slots still give
// their text once the blanks are cut.
TEST(AdRecordCodec, DamagedLengthBytesStayInsideTheirSlots) {
  AdBytes b = encode_ad(sample_ad());
  b[71] = 255;   // title
  b[458] = 255;  // price, followed only by the deleted byte
  const AdRecord ad = decode_ad(b.data());
  EXPECT_EQ(ad.title, "Bike");
  EXPECT_EQ(ad.description[0], "Red");
  EXPECT_EQ(ad.price, "120.00");
}

TEST(AdFileName, TwoDigitsAndLowerCaseExtension) {
  EXPECT_EQ(ad_file_name(1), "AD01.dat");
  EXPECT_EQ(ad_file_name(9), "AD09.dat");
  EXPECT_EQ(ad_file_name(20), "AD20.dat");
}

// The record number is not set here, so the encoded form shows its default of -1.
MessageRecord sample_message() {
  MessageRecord m;
  m.recipient = "JOHN SMITH";
  m.sender = "MARY JONES";
  m.date = "20240229";
  m.title = "Bike";
  m.price = "120.00";
  m.phone = "555-9876";
  m.lines = {"Is it still for sale?", "", "", "", "", "Mary"};
  return m;
}

// Six lines of 61 bytes from 138 end at 504, where the deleted byte stands. The record number
// takes the four bytes from 505, which makes 509 in all.
TEST(MessageRecordCodec, StoredFormAtTheOffsets) {
  const MessageBytes b = encode_message(sample_message());
  ASSERT_EQ(b.size(), 509u);
  struct Field {
    size_t offset, width;
    std::string text;
  } fields[] = {
      {0, 40, "JOHN SMITH"}, {41, 40, "MARY JONES"}, {91, 20, "Bike"},
      {112, 10, "120.00"},   {123, 14, "555-9876"},  {138, 60, "Is it still for sale?"},
      {199, 60, ""},         {443, 60, "Mary"},
  };
  for (const Field& f : fields) {
    SCOPED_TRACE(f.offset);
    EXPECT_EQ(slot(b.data(), f.offset, f.width), padded(f.text, f.width));
  }
  EXPECT_EQ(slot(b.data(), 82, 8), unpadded("20240229", 8));
  EXPECT_EQ(b[504], 0);
  EXPECT_EQ(bytes_at(b.data(), 505, 4), "\xff\xff\xff\xff");  // record_no -1
}

TEST(MessageRecordCodec, RecordNumberIsLittleEndianSigned) {
  MessageRecord m = sample_message();
  // Four different bytes, so a wrong byte order cannot pass unnoticed: the lowest, 4, is stored
  // first.
  m.record_no = 0x01020304;
  m.deleted = 1;
  MessageBytes b = encode_message(m);
  EXPECT_EQ(bytes_at(b.data(), 505, 4), "\x04\x03\x02\x01");
  const MessageRecord back = decode_message(b.data());
  EXPECT_EQ(back.record_no, 0x01020304);
  EXPECT_EQ(back.deleted, 1);
  EXPECT_EQ(back.recipient, "JOHN SMITH");
  EXPECT_EQ(back.sender, "MARY JONES");
  EXPECT_EQ(back.date, "20240229");
  EXPECT_EQ(back.phone, "555-9876");
  EXPECT_EQ(back.lines, m.lines);

  // Four bytes of 0xFF must come back as -1, not as the unsigned 4294967295.
  b[505] = b[506] = b[507] = b[508] = 0xFF;
  EXPECT_EQ(decode_message(b.data()).record_no, -1);
}

// A slot of 40 takes 41 bytes and the deleted byte follows at 41, which makes 42. A name of 45
// characters loses its last five and does not run into that byte.
TEST(MessageNameCodec, NameIsAlwaysBlankPaddedToForty) {
  const NameBytes b = encode_name({"JOHN SMITH", 0});
  ASSERT_EQ(b.size(), 42u);
  EXPECT_EQ(slot(b.data(), 0, 40), padded("JOHN SMITH", 40));
  EXPECT_EQ(b[41], 0);
  const std::string long_name(45, 'N');
  const NameBytes cut = encode_name({long_name, 1});
  EXPECT_EQ(slot(cut.data(), 0, 40), padded(std::string(40, 'N'), 40));
  EXPECT_EQ(cut[41], 1);
  const MessageNameRecord back = decode_name(b.data());
  EXPECT_EQ(back.name, "JOHN SMITH");
  EXPECT_EQ(back.deleted, 0);
}

// An index into the flags is one more than the byte it reaches, so flags[1] is bytes[0], and the
// two named flags, at bytes 20 and 21, are numbers 21 and 22. Byte 19 belongs to number 20, which
// was not set.
TEST(DeletionFlagsLayout, BytesAreNumberedFromOne) {
  DeletionFlags flags;
  flags[1] = 1;
  flags[kMessFlag] = 1;
  flags[kMessNameFlag] = 1;
  EXPECT_EQ(flags.bytes[0], 1);
  EXPECT_EQ(flags.bytes[20], 1);
  EXPECT_EQ(flags.bytes[21], 1);
  EXPECT_EQ(flags.bytes[19], 0);
}

}  // namespace
}  // namespace zobek
