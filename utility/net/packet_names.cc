// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/net/packet_names.h"

#include <set>
#include <vector>

#include "shared/text.h"
#include "utility/common/dates.h"
#include "utility/common/mixed_hash.h"
#include "utility/net/net_files.h"

namespace zobek {
namespace {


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
  seed_ = fnv1a64(text);
}

std::string PacketNamer::stem_at(uint32_t tries) const {
  return hex_digits(mix64(seed_ + kGoldenStep * tries) & 0xffffffffULL, 8);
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
