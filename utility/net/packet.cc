// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/net/packet.h"

#include <algorithm>
#include <cstring>

#include "shared/text.h"
#include "shared/text_field.h"

namespace zobek {
namespace {

constexpr uint16_t kPacketType = 2;
constexpr uint16_t kCapability2Plus = 0x0001;
constexpr uint16_t kPointNet = 0xFFFF;
constexpr uint8_t kProductCode = 0xFE;  // no registered product code
constexpr size_t kWriteChunk = 64 * 1024;
constexpr size_t kReadChunk = 64 * 1024;
constexpr size_t kPackedHeaderSize = 14;
constexpr size_t kDateTimeSize = 20;
// Beyond these a field is no text of a real message but a packet whose
// structure is lost: reading stops instead of swallowing the file.
constexpr size_t kNameHardLimit = 4096;
constexpr size_t kTextHardLimit = 1 << 20;

void put16(std::string* out, size_t at, uint16_t v) {
  put_le16(reinterpret_cast<uint8_t*>(out->data() + at), v);
}

void append16(std::string* out, uint16_t v) {
  out->push_back(static_cast<char>(v & 0xFF));
  out->push_back(static_cast<char>(v >> 8));
}

// Appends at most width bytes of text, without its NUL bytes, and then the NUL that ends the
// field. The cut comes first, so dropped bytes count towards the width. An embedded NUL must go,
// since the reader would take it for the end of the field and read the rest as the next one.
void append_cut(std::string* out, std::string_view text, size_t width) {
  std::string_view cut = text.substr(0, width);
  // Runs between NUL bytes in one append each: a text has none as a rule.
  while (!cut.empty()) {
    const size_t nul = cut.find('\0');
    out->append(cut.substr(0, nul));
    if (nul == std::string_view::npos) break;
    cut.remove_prefix(nul + 1);
  }
  out->push_back('\0');
}

}  // namespace

std::string encode_packet_header(const PacketHeader& h) {
  // Zero filling settles the bytes no line below sets, such as those at 16 and 42.
  std::string out(kPacketHeaderSize, '\0');
  const bool from_point = h.origin.point != 0;
  put16(&out, 0, h.origin.node);
  put16(&out, 2, h.destination.node);
  put16(&out, 4, static_cast<uint16_t>(h.time.date.year));
  // Months count from 0 in the header and from 1 in WallTime: December, 12, is written as 11, and
  // the decoder adds the 1 back.
  put16(&out, 6, static_cast<uint16_t>(h.time.date.month - 1));
  put16(&out, 8, static_cast<uint16_t>(h.time.date.day));
  put16(&out, 10, static_cast<uint16_t>(h.time.hour));
  put16(&out, 12, static_cast<uint16_t>(h.time.minute));
  put16(&out, 14, static_cast<uint16_t>(h.time.second));
  put16(&out, 18, kPacketType);
  put16(&out, 20, from_point ? kPointNet : h.origin.net);
  put16(&out, 22, h.destination.net);
  out[24] = static_cast<char>(kProductCode);
  // The cut to 8 bytes keeps the replace below within 26 to 33; a shorter password leaves zero
  // bytes after it, where the decoder stops.
  std::string password = h.password.substr(0, kPacketPasswordWidth);
  upper_case(password);
  out.replace(26, password.size(), password);
  put16(&out, 34, h.origin.zone);
  put16(&out, 36, h.destination.zone);
  put16(&out, 38, from_point ? h.origin.net : 0);
  // The capability word goes out twice, here with its bytes swapped: 0x0001 becomes 0x0100. The
  // decoder takes the header for type 2+ only when the two copies agree.
  put16(&out, 40, static_cast<uint16_t>(kCapability2Plus << 8));
  put16(&out, 44, kCapability2Plus);
  put16(&out, 46, h.origin.zone);
  put16(&out, 48, h.destination.zone);
  put16(&out, 50, h.origin.point);
  put16(&out, 52, h.destination.point);
  return out;
}

bool decode_packet_header(const uint8_t* b, size_t n, PacketHeader* h, std::string* why) {
  if (n < kPacketHeaderSize) {
    *why = "too short for a packet header";
    return false;
  }
  if (get_le16(b + 18) != kPacketType) {
    *why = "not a type 2 packet (type " + std::to_string(get_le16(b + 18)) + ")";
    return false;
  }
  *h = PacketHeader{};
  h->origin.node = get_le16(b + 0);
  h->destination.node = get_le16(b + 2);
  h->time.date.year = get_le16(b + 4);
  h->time.date.month = get_le16(b + 6) + 1;
  h->time.date.day = get_le16(b + 8);
  h->time.hour = get_le16(b + 10);
  h->time.minute = get_le16(b + 12);
  h->time.second = get_le16(b + 14);
  h->origin.net = get_le16(b + 20);
  h->destination.net = get_le16(b + 22);
  for (size_t i = 0; i < kPacketPasswordWidth && b[26 + i] != 0; ++i) {
    h->password.push_back(static_cast<char>(b[26 + i]));
  }
  const uint16_t capability = get_le16(b + 44);
  const uint16_t swapped = get_le16(b + 40);
  h->type2plus = capability != 0 && (capability & kCapability2Plus) != 0 &&
                 capability == static_cast<uint16_t>((swapped >> 8) | (swapped << 8));
  if (h->type2plus) {
    h->origin.zone = get_le16(b + 46);
    h->destination.zone = get_le16(b + 48);
    h->origin.point = get_le16(b + 50);
    h->destination.point = get_le16(b + 52);
    if (h->origin.net == kPointNet && h->origin.point != 0) h->origin.net = get_le16(b + 38);
  } else {
    h->origin.zone = get_le16(b + 34);
    h->destination.zone = get_le16(b + 36);
  }
  return true;
}

std::string ftn_date_time(const WallTime& t) {
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Keeps the table index within 0 to 11: a month of 0 gives Jan, one of 13 gives Dec.
  const int month = std::clamp(t.date.month, 1, 12);
  return two_digits(t.date.day) + " " + kMonths[month - 1] + " " + two_digits(t.date.year % 100) +
         "  " + two_digits(t.hour) + ":" + two_digits(t.minute) + ":" + two_digits(t.second);
}

void append_packed_message(std::string* out, const PackedMessage& m) {
  append16(out, kPacketType);
  append16(out, m.origin.node);
  append16(out, m.destination.node);
  append16(out, m.origin.net);
  append16(out, m.destination.net);
  append16(out, m.attribute);
  append16(out, 0);  // cost
  // At most 19 characters, padded with NULs to the field's 20.
  const size_t shown = std::min(m.date_time.size(), kDateTimeSize - 1);
  out->append(m.date_time, 0, shown);
  out->append(kDateTimeSize - shown, '\0');
  append_cut(out, m.to, kPackedNameWidth);
  append_cut(out, m.from, kPackedNameWidth);
  append_cut(out, m.subject, kPackedSubjectWidth);
  append_cut(out, m.text, std::string_view::npos);
}

PacketWriter::PacketWriter(File& file, const PacketHeader& header) : file_(file) {
  buffer_ = encode_packet_header(header);
}

// A failed write is remembered in ok_: later calls write nothing and return false, so finish()
// also reports an earlier failure.
bool PacketWriter::flush() {
  if (!ok_ || buffer_.empty()) return ok_;
  ok_ = file_.write_at(offset_, reinterpret_cast<const uint8_t*>(buffer_.data()), buffer_.size());
  offset_ += static_cast<int64_t>(buffer_.size());
  buffer_.clear();
  return ok_;
}

// True may mean only that the message is in the buffer; it reaches the file once 64 KiB have
// gathered or at finish().
bool PacketWriter::add(const PackedMessage& m) {
  append_packed_message(&buffer_, m);
  return buffer_.size() < kWriteChunk || flush();
}

bool PacketWriter::add_packed(std::string_view packed) {
  buffer_.append(packed);
  return buffer_.size() < kWriteChunk || flush();
}

bool PacketWriter::finish(bool sync) {
  append16(&buffer_, 0);
  if (!flush()) return false;
  if (sync) return file_.sync();
  // Made durable later with other files: its writing to the disk starts
  // now, overlapping the work on the next packet.
  file_.start_sync(0, offset_);
  return true;
}

// Makes at least want bytes available from at_, or returns false at the end of the file or on a
// read error; only the error sets failed_. Bytes already used are dropped first, so with 6 bytes
// left and 34 wanted, those 6 move to the front and the next chunk is read behind them. This moves
// the buffer, so pointers into it must be taken again after each call.
bool PacketReader::fill(size_t want) {
  if (buffer_.size() - at_ >= want) return true;
  if (failed_) return false;
  buffer_.erase(0, at_);
  at_ = 0;
  while (buffer_.size() < want) {
    const size_t old = buffer_.size();
    const size_t chunk = std::max(kReadChunk, want - old);
    buffer_.resize(old + chunk);
    const int64_t got =
        file_.read_at(offset_, reinterpret_cast<uint8_t*>(buffer_.data() + old), chunk);
    if (got < 0) failed_ = true;
    buffer_.resize(old + static_cast<size_t>(std::max<int64_t>(got, 0)));
    if (got <= 0) return false;
    offset_ += got;
  }
  return true;
}

bool PacketReader::open(PacketHeader* header, std::string* why) {
  if (!fill(kPacketHeaderSize)) {
    *why = failed_ ? "cannot be read" : "too short for a packet header";
    return false;
  }
  if (!decode_packet_header(reinterpret_cast<const uint8_t*>(buffer_.data()), buffer_.size(),
                            header, why)) {
    return false;
  }
  at_ = kPacketHeaderSize;
  return true;
}

bool PacketReader::read_string(size_t width, size_t hard_limit, std::string* out, bool* over_long) {
  out->clear();
  size_t scanned = 0;
  for (;;) {
    // scanned counts from at_, not from the buffer's start, so it still holds after fill() has
    // dropped used bytes, and no byte is searched twice.
    if (!fill(scanned + 1)) return false;
    const char* start = buffer_.data() + at_;
    const size_t have = buffer_.size() - at_;
    const void* nul = std::memchr(start + scanned, '\0', have - scanned);
    if (nul != nullptr) {
      const size_t length = static_cast<const char*>(nul) - start;
      out->assign(start, length);
      at_ += length + 1;
      if (length > width) *over_long = true;
      return true;
    }
    scanned = have;
    if (scanned > hard_limit) return false;
  }
}

PacketReader::Result PacketReader::next(PackedMessage* m, std::string* why) {
  auto broken = [&](const std::string& text) {
    *why = failed_ ? "cannot be read" : text;
    return Result::kBroken;
  };
  if (!fill(2)) return broken("cut short: no end of packet");
  const auto* b = reinterpret_cast<const uint8_t*>(buffer_.data() + at_);
  const uint16_t type = get_le16(b);
  if (type == 0) {
    at_ += 2;
    return Result::kEnd;
  }
  if (type != kPacketType) return broken("a message of unknown type " + std::to_string(type));
  if (!fill(kPackedHeaderSize + kDateTimeSize)) return broken("cut short inside a message");
  b = reinterpret_cast<const uint8_t*>(buffer_.data() + at_);
  *m = PackedMessage{};
  m->origin.node = get_le16(b + 2);
  m->destination.node = get_le16(b + 4);
  m->origin.net = get_le16(b + 6);
  m->destination.net = get_le16(b + 8);
  m->attribute = get_le16(b + 10);
  const char* dt = buffer_.data() + at_ + kPackedHeaderSize;
  m->date_time.assign(dt, strnlen(dt, kDateTimeSize));
  at_ += kPackedHeaderSize + kDateTimeSize;
  // A field longer than its width only marks the message over_long, and the message is still
  // given; a field whose NUL is not found breaks the packet.
  if (!read_string(kPackedNameWidth, kNameHardLimit, &m->to, &m->over_long) ||
      !read_string(kPackedNameWidth, kNameHardLimit, &m->from, &m->over_long) ||
      !read_string(kPackedSubjectWidth, kNameHardLimit, &m->subject, &m->over_long) ||
      !read_string(kTextHardLimit, kTextHardLimit, &m->text, &m->over_long)) {
    return broken("cut short inside a message");
  }
  return Result::kMessage;
}

}  // namespace zobek
