// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/kit/session_record.h"

#include <algorithm>

namespace zobek {

namespace {

constexpr size_t kDisplayAt = 0;
constexpr size_t kPageBellAt = 4;
constexpr size_t kCallerAlarmAt = 6;
constexpr size_t kGraphicsAt = 11;
constexpr size_t kUserRecordAt = 23;
constexpr size_t kFullNameAt = 84;
constexpr size_t kFullNameWidth = 25;
constexpr size_t kMinutesAt = 109;
constexpr size_t kNodeAt = 111;
constexpr size_t kEventTimeAt = 112;
constexpr size_t kEventFlagAt = 117;
constexpr size_t kLanguageAt = 128;
constexpr size_t kLanguageWidth = 4;
constexpr size_t kLocalSize = 128;

bool blank_or_nul(char c) { return c == ' ' || c == '\0'; }

bool letter_or_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

SessionRecord::SessionRecord() : bytes_(kLocalSize, ' ') {
  set_field(kDisplayAt, "-1");
  set_page_bell("-1");
  set_caller_alarm("-1");
  set_graphics(false);
  // No caller: the name, the numbers and the event fields stay empty.
  std::fill(bytes_.begin() + kUserRecordAt, bytes_.begin() + kUserRecordAt + 2, '\0');
  std::fill(bytes_.begin() + kMinutesAt, bytes_.begin() + kNodeAt + 1, '\0');
}

bool SessionRecord::parse(std::string_view bytes) {
  bytes_.assign(bytes.substr(0, std::min(bytes.size(), kMaxSize)));
  return bytes_.size() >= kNeededSize;
}

std::string SessionRecord::field(size_t offset, size_t n) const {
  if (offset >= bytes_.size()) return std::string();
  return bytes_.substr(offset, std::min(n, bytes_.size() - offset));
}

void SessionRecord::set_field(size_t offset, std::string_view v) {
  for (size_t i = 0; i < v.size() && offset + i < bytes_.size(); ++i) bytes_[offset + i] = v[i];
}

std::string SessionRecord::display() const { return field(kDisplayAt, 2); }
std::string SessionRecord::page_bell() const { return field(kPageBellAt, 2); }
std::string SessionRecord::caller_alarm() const { return field(kCallerAlarmAt, 2); }

// The two-character settings are always written whole: a short value is
// padded with blanks so no byte of the old value survives beside it.
void SessionRecord::set_page_bell(std::string_view v) {
  std::string two(v.substr(0, std::min<size_t>(v.size(), 2)));
  two.resize(2, ' ');
  set_field(kPageBellAt, two);
}

void SessionRecord::set_caller_alarm(std::string_view v) {
  std::string two(v.substr(0, std::min<size_t>(v.size(), 2)));
  two.resize(2, ' ');
  set_field(kCallerAlarmAt, two);
}

bool SessionRecord::graphics() const { return field(kGraphicsAt, 1) == "Y"; }

void SessionRecord::set_graphics(bool yes) { set_field(kGraphicsAt, yes ? "Y" : "N"); }

uint16_t SessionRecord::user_record_no() const {
  std::string f = field(kUserRecordAt, 2);
  if (f.size() < 2) return 0;
  return static_cast<uint16_t>(static_cast<uint8_t>(f[0]) | (static_cast<uint8_t>(f[1]) << 8));
}

// BBS programs pad the name with blanks or end it C-style with a NUL (and
// whatever the buffer held behind it), so the name ends at the first NUL.
std::string SessionRecord::full_name() const {
  std::string name = field(kFullNameAt, kFullNameWidth);
  size_t from = 0;
  while (from < name.size() && blank_or_nul(name[from])) ++from;
  name.erase(0, from);
  size_t nul = name.find('\0');
  if (nul != std::string::npos) name.resize(nul);
  while (!name.empty() && blank_or_nul(name.back())) name.pop_back();
  return name;
}

// Read as a signed number: a BBS that wrote a negative count means the
// caller has no time left, not 65 thousand minutes.
int SessionRecord::minutes_remaining() const {
  std::string f = field(kMinutesAt, 2);
  int minutes = 0;
  if (f.size() == 2) {
    minutes = static_cast<int16_t>(
        static_cast<uint16_t>(static_cast<uint8_t>(f[0]) | (static_cast<uint8_t>(f[1]) << 8)));
  }
  return std::clamp(minutes, 1, 1440);
}

int SessionRecord::node() const {
  std::string f = field(kNodeAt, 1);
  return f.empty() ? 0 : static_cast<uint8_t>(f[0]);
}

std::string SessionRecord::event_time() const {
  std::string t = field(kEventTimeAt, 5);
  while (!t.empty() && blank_or_nul(t.front())) t.erase(0, 1);
  while (!t.empty() && blank_or_nul(t.back())) t.pop_back();
  return t;
}

bool SessionRecord::event_active() const {
  std::string f = field(kEventFlagAt, 1);
  return f == "X" || f == "1";
}

// Only a plain extension is taken, so that no record can make the kit open
// a file outside the door's directory.
std::string SessionRecord::language() const {
  if (bytes_.size() < kMaxSize) return std::string();
  std::string ext = field(kLanguageAt, kLanguageWidth);
  while (!ext.empty() && blank_or_nul(ext.back())) ext.pop_back();
  if (ext.size() < 2 || ext[0] != '.') return std::string();
  for (size_t i = 1; i < ext.size(); ++i) {
    if (!letter_or_digit(ext[i])) return std::string();
  }
  return ext;
}

}  // namespace zobek
