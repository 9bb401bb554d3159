// SPDX-License-Identifier: GPL-2.0-or-later
// The packet: the file in which boards hand each other messages. A 58-byte
// header (type 2, with the type 2+ extension of zones and points when its
// capability word says so), then packed messages, then the two zero bytes
// that end it. All integers are 16-bit little-endian.
//
// The writer streams messages into a file as they are made and the reader
// streams them out of one, so a packet of ten thousand ads never sits in
// memory whole. Nothing here knows what a message says: message_text.h
// reads and writes the text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/wall_time.h"
#include "utility/net/ftn_address.h"

namespace zobek {

inline constexpr size_t kPacketHeaderSize = 58;
inline constexpr size_t kPacketPasswordWidth = 8;
inline constexpr size_t kPackedNameWidth = 35;
inline constexpr size_t kPackedSubjectWidth = 71;
inline constexpr uint16_t kAttributePrivate = 0x0001;

struct PacketHeader {
  FtnAddress origin;
  FtnAddress destination;
  WallTime time;
  std::string password;  // upper case on the wire, at most 8 characters
  bool type2plus = true;
};

// The 58 bytes of a type 2+ header (the capability word 0x0001; a point of
// origin gets net 0xFFFF with the real net as aux net).
std::string encode_packet_header(const PacketHeader& header);

// Reads a header. False with *why when the bytes are no type 2 packet
// header (too short, another packet type). A header without a valid 2+
// capability word is read as plain type 2: zones at 34 and 36, no points.
bool decode_packet_header(const uint8_t* bytes, size_t n, PacketHeader* header, std::string* why);

struct PackedMessage {
  FtnAddress origin;       // node and net only travel in the packed header;
  FtnAddress destination;  // zone and point come from control lines
  uint16_t attribute = 0;
  std::string date_time;  // "DD Mon YY  HH:MM:SS"
  std::string to;
  std::string from;
  std::string subject;
  std::string text;
  // Set by the reader: a field was longer than its width allows.
  bool over_long = false;
};

// "21 Dec 26  09:30:00".
std::string ftn_date_time(const WallTime& t);

// Appends the packed form of m: names cut to 35 characters, the subject to
// 71, NUL bytes in the text dropped.
void append_packed_message(std::string* out, const PackedMessage& m);

// Writes a packet into an open file: the header first, then each message,
// then the end, in large writes.
class PacketWriter {
 public:
  PacketWriter(File& file, const PacketHeader& header);
  bool add(const PackedMessage& m);
  // Adds a message already in its packed form (append_packed_message).
  bool add_packed(std::string_view packed);
  // Writes the end of the packet and syncs the file (unless the caller
  // makes it durable some other way); false on any failure since the start.
  bool finish(bool sync = true);
  int64_t bytes_written() const { return offset_ + static_cast<int64_t>(buffer_.size()); }

 private:
  bool flush();
  File& file_;
  std::string buffer_;
  int64_t offset_ = 0;
  bool ok_ = true;
};

// Reads a packet from an open file.
class PacketReader {
 public:
  enum class Result { kMessage, kEnd, kBroken };

  explicit PacketReader(File& file) : file_(file) {}
  // Reads the header; false with *why when the file is no packet.
  bool open(PacketHeader* header, std::string* why);
  // The next message. kBroken (with *why) when the packet is cut short or
  // its bytes are no packed message: nothing after that point can be read.
  Result next(PackedMessage* m, std::string* why);
  // The file offset the next read starts from: before next(), where a
  // message starts; after it, where that message ends.
  int64_t position() const {
    return offset_ - static_cast<int64_t>(buffer_.size()) + static_cast<int64_t>(at_);
  }

 private:
  bool fill(size_t want);
  bool read_string(size_t width, size_t hard_limit, std::string* out, bool* over_long);
  File& file_;
  std::string buffer_;
  size_t at_ = 0;
  int64_t offset_ = 0;  // file offset of buffer_[0] + buffer_.size()
  bool failed_ = false;
};

}  // namespace zobek
