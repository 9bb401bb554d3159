// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/net/packet_names.h"

#include <set>
#include <vector>

#include "shared/text.h"
#include "utility/common/dates.h"
#include "utility/net/net_files.h"

namespace zobek {
namespace {

uint64_t mix(uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

PacketNamer::PacketNamer(const FtnAddress& self, const WallTime& now) {
  const std::string text = self.text() + " " + std::to_string(now.date.year) + "-" +
                           std::to_string(now.date.month) + "-" + std::to_string(now.date.day) +
                           " " + std::to_string(now.hour) + ":" + std::to_string(now.minute) + ":" +
                           std::to_string(now.second) + "." + std::to_string(now.millisecond);
  uint64_t h = 14695981039346656037ULL;
  for (char c : text) h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ULL;
  seed_ = h;
}

std::string PacketNamer::stem_at(uint32_t tries) const {
  return hex_digits(mix(seed_ + 0x9e3779b97f4a7c15ULL * tries) & 0xffffffffULL, 8);
}

bool PacketNamer::next(FileSystem& fs, const std::string& folder, std::string* stem,
                       FileFailure* failure) {
  std::vector<std::string> names;
  if (!list_folder(fs, folder, &names, failure)) return false;
  std::set<std::string> taken;
  for (const std::string& n : names) taken.insert(lower(n.substr(0, 8)));
  do {
    *stem = stem_at(tries_++);
  } while (taken.count(*stem) > 0);
  return true;
}

std::string bundle_extension(const WallTime& now) {
  static constexpr const char* kDays[] = {"th", "fr", "sa", "su",
                                          "mo", "tu", "we"};  // from 1970-01-01
  const int64_t days = days_from_civil(now.date.year, now.date.month, now.date.day);
  return std::string(".") + kDays[((days % 7) + 7) % 7] + "0";
}

}  // namespace zobek
