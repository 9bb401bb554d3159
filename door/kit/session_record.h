// SPDX-License-Identifier: GPL-2.0-or-later
// PCBOARD.SYS, the session record the BBS writes for the door (the PCBoard
// 14/15 layout: 128 bytes, or 144 with the PCBoard 15 tail). It is read whole
// and kept as bytes; the accessors read and write single fields at their
// offsets, so writing it back keeps every byte the door did not change.
//   0  display "-1"/" 0"      4 page bell      6 caller alarm
//  11  graphics "Y"/"N"      23 user record number (16-bit LE)
//  84  full name (25)       109 minutes remaining (16-bit LE)
// 111  node number (byte)   112 event time "HH:MM"   117 event flag
// 128  language extension (4, PCBoard 15 records only), e.g. ".FRE"
// The password the record holds is never read out of it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zobek {

class SessionRecord {
 public:
  static constexpr size_t kMaxSize = 144;
  static constexpr size_t kNeededSize = 118;  // through the event flag

  // A record for LOCAL mode: display, alarm and bell on, no caller.
  SessionRecord();

  // Takes the file's bytes (at most kMaxSize are kept). False when they are
  // shorter than the fields the kit needs.
  bool parse(std::string_view bytes);
  // The bytes to write back: the length read, changed fields only.
  const std::string& bytes() const { return bytes_; }

  std::string display() const;       // 2 characters
  std::string page_bell() const;     // 2 characters
  std::string caller_alarm() const;  // 2 characters
  void set_page_bell(std::string_view v);
  void set_caller_alarm(std::string_view v);
  bool graphics() const;  // "Y"
  void set_graphics(bool yes);
  uint16_t user_record_no() const;
  // Blanks and NULs stripped from both ends.
  std::string full_name() const;
  // Clamped into 1..1440: BBS programs write odd values here.
  int minutes_remaining() const;
  int node() const;
  std::string event_time() const;  // "HH:MM" as stored, stripped
  bool event_active() const;       // "X" or "1"
  // The language extension of a 144-byte record when it is a dot and one to
  // three letters or digits (".FRE"); "" otherwise.
  std::string language() const;

 private:
  std::string field(size_t offset, size_t n) const;
  void set_field(size_t offset, std::string_view v);
  std::string bytes_;
};

}  // namespace zobek
