// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/net/net_run.h"

#include "shared/text.h"
#include "utility/common/input_files.h"
#include "utility/net/outbound.h"

namespace zobek {
FlagTaken take_busy_flag(NetRun& run, const std::string& path, const std::string& what,
                         const std::string& who, std::unique_ptr<BusyFlag>* flag) {
  *flag = std::make_unique<BusyFlag>(run.dir.fs(), path);
  switch ((*flag)->take()) {
    case BusyFlag::Result::kTaken:
      break;
    case BusyFlag::Result::kBusy:
      run.mailer_busy = true;
      run.log.event("net: " + what + " waits: " + path + " says " + who);
      return FlagTaken::kWaits;
    case BusyFlag::Result::kFailed:
      run.fail((*flag)->failure());
      return FlagTaken::kFailed;
  }
  if ((*flag)->stale_taken()) {
    run.notice = true;
    const std::string line = path + ": an empty or unreadable busy flag older than " +
                             std::to_string(BusyFlag::kStaleSeconds / 60) +
                             " minutes taken as a leftover of a crash";
    run.platform.diagnostic("zobekutl --net: " + line);
    run.log.event("net: " + line);
  }
  return FlagTaken::kTaken;
}

bool read_category_names(const DoorDir& dir, CategoryNames* names, FileFailure* failure) {
  names->fill("");
  CategoryList categories;
  if (read_category_file(dir, &categories, failure) != UtilityError::kNone) return false;
  for (int n = 1; n <= kCategoryCount; ++n) {
    (*names)[static_cast<size_t>(n)] = categories[static_cast<size_t>(n)].name;
  }
  return true;
}

int category_of_name(const CategoryNames& names, std::string_view name) {
  // Categories without a line are stored as empty names, so an empty name would match the first of
  // them.
  if (name.empty()) return 0;
  for (int n = 1; n <= kCategoryCount; ++n) {
    if (same_ignoring_case(names[static_cast<size_t>(n)], name)) return n;
  }
  return 0;
}

}  // namespace zobek
