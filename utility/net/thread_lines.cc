// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/net/thread_lines.h"

#include <cstdlib>

namespace zobek {

std::string tzutc_kludge(int utc_offset_minutes) {
  const int minutes = std::abs(utc_offset_minutes);
  const int hhmm = minutes / 60 * 100 + minutes % 60;
  std::string digits = std::to_string(hhmm);
  digits.insert(0, 4 - std::min<size_t>(4, digits.size()), '0');
  return std::string("TZUTC: ") + (utc_offset_minutes < 0 ? "-" : "") + digits;
}

std::string reply_kludge(std::string_view msgid) {
  return msgid.empty() ? std::string() : "REPLY: " + std::string(msgid);
}

}  // namespace zobek
