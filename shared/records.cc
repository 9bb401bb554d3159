// SPDX-License-Identifier: GPL-2.0-or-later
#include "shared/records.h"

#include "shared/text.h"
#include "shared/text_field.h"

namespace zobek {

AdBytes encode_ad(const AdRecord& ad, bool pad) {
  AdBytes b{};
  encode_text_field(&b[kAdSellerOffset], kAdSellerWidth, ad.seller, pad);
  // Stored as it stands, never padded: the door's eight digits fill the
  // slot, and a date written otherwise stays as it was written.
  encode_text_field(&b[kAdDateOffset], kAdDateWidth, ad.date, false);
  encode_text_field(&b[kAdPhoneOffset], kAdPhoneWidth, ad.phone, pad);
  encode_text_field(&b[kAdExtraOffset], kAdExtraWidth, ad.extra, pad);
  encode_text_field(&b[kAdTitleOffset], kAdTitleWidth, ad.title, pad);
  for (size_t i = 0; i < kAdDescriptionLines; ++i) {
    encode_text_field(&b[ad_line_offset(i)], kAdDescriptionWidth, ad.description[i], pad);
  }
  encode_text_field(&b[kAdPriceOffset], kAdPriceWidth, ad.price, pad);
  b[kAdDeletedOffset] = ad.deleted;
  return b;
}

AdRecord decode_ad(const uint8_t* bytes) {
  AdRecord ad;
  ad.seller = decode_text_field(bytes + kAdSellerOffset, kAdSellerWidth);
  ad.date = decode_text_field(bytes + kAdDateOffset, kAdDateWidth);
  ad.phone = decode_text_field(bytes + kAdPhoneOffset, kAdPhoneWidth);
  ad.extra = decode_text_field(bytes + kAdExtraOffset, kAdExtraWidth);
  ad.title = decode_text_field(bytes + kAdTitleOffset, kAdTitleWidth);
  for (size_t i = 0; i < kAdDescriptionLines; ++i) {
    ad.description[i] = decode_text_field(bytes + ad_line_offset(i), kAdDescriptionWidth);
  }
  ad.price = decode_text_field(bytes + kAdPriceOffset, kAdPriceWidth);
  ad.deleted = bytes[kAdDeletedOffset];
  return ad;
}

// Category 3 gives "AD03.dat"; the extension is lower case, unlike that of MESS.DAT.
std::string ad_file_name(int category) { return "AD" + two_digits(category) + ".dat"; }

MessageBytes encode_message(const MessageRecord& m, bool pad) {
  MessageBytes b{};
  encode_text_field(&b[kMsgRecipientOffset], kMsgRecipientWidth, m.recipient, pad);
  encode_text_field(&b[kMsgSenderOffset], kMsgSenderWidth, m.sender, pad);
  encode_text_field(&b[kMsgDateOffset], kMsgDateWidth, m.date, false);
  encode_text_field(&b[kMsgTitleOffset], kMsgTitleWidth, m.title, pad);
  encode_text_field(&b[kMsgPriceOffset], kMsgPriceWidth, m.price, pad);
  encode_text_field(&b[kMsgPhoneOffset], kMsgPhoneWidth, m.phone, pad);
  // The last line starts at 138 + 5 * 61 = 443 and ends at 503, right before the deleted mark.
  for (size_t i = 0; i < kMsgLines; ++i) {
    encode_text_field(&b[kMsgLinesOffset + i * (kMsgLineWidth + 1)], kMsgLineWidth, m.lines[i],
                      pad);
  }
  b[kMsgDeletedOffset] = m.deleted;
  // The cast keeps the bit pattern, so the default of -1 is stored as 0xFFFFFFFF and
  // decode_message turns it back into -1.
  put_le32(&b[kMsgRecordNoOffset], static_cast<uint32_t>(m.record_no));
  return b;
}

MessageRecord decode_message(const uint8_t* bytes) {
  MessageRecord m;
  m.recipient = decode_text_field(bytes + kMsgRecipientOffset, kMsgRecipientWidth);
  m.sender = decode_text_field(bytes + kMsgSenderOffset, kMsgSenderWidth);
  m.date = decode_text_field(bytes + kMsgDateOffset, kMsgDateWidth);
  m.title = decode_text_field(bytes + kMsgTitleOffset, kMsgTitleWidth);
  m.price = decode_text_field(bytes + kMsgPriceOffset, kMsgPriceWidth);
  m.phone = decode_text_field(bytes + kMsgPhoneOffset, kMsgPhoneWidth);
  for (size_t i = 0; i < kMsgLines; ++i) {
    m.lines[i] =
        decode_text_field(bytes + kMsgLinesOffset + i * (kMsgLineWidth + 1), kMsgLineWidth);
  }
  m.deleted = bytes[kMsgDeletedOffset];
  m.record_no = static_cast<int32_t>(get_le32(bytes + kMsgRecordNoOffset));
  return m;
}

// The length byte and 40 characters fill bytes 0 to 40, which puts the mark at 41;
// find_live_name_entry takes an entry as live only when that byte is 0.
NameBytes encode_name(const MessageNameRecord& r) {
  NameBytes b{};
  encode_text_field(&b[0], kNameWidth, r.name, true);
  b[kNameDeletedOffset] = r.deleted;
  return b;
}

// Trailing control characters are lost here as well as blanks, whereas add_live_message_name
// compares the raw field, where they still count.
MessageNameRecord decode_name(const uint8_t* bytes) {
  MessageNameRecord r;
  r.name = decode_text_field(bytes, kNameWidth);
  r.deleted = bytes[kNameDeletedOffset];
  return r;
}

}  // namespace zobek
