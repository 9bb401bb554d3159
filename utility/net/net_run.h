// SPDX-License-Identifier: GPL-2.0-or-later
// What every step of one `zobekutl --net` run shares: the door directory
// (its stores taking the data files' locks, as a door's do), the settings,
// the state database, the log, the time of the run, the tallies for the
// summary, and the first failure with its file and reason.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "shared/date_format.h"
#include "shared/door_dir.h"
#include "shared/event_log.h"
#include "shared/file_failure.h"
#include "shared/records.h"
#include "utility/common/record_digest.h"
#include "utility/net/net_settings.h"
#include "utility/net/net_state.h"

namespace zobek {

// Points inside a run where a test may stop the process as a kill would:
// "packet written" (the packet is complete, the database does not know it
// yet), "rows placed" (an import's new ads are recorded at the places they
// take in their files, not one is written there yet) and "records written"
// (imported ads and messages are in the door's files, the database has not
// recorded it yet, or still holds their writes).
struct NetHooks {
  std::function<void(std::string_view point)> at;
};

// The twenty category names of CATEGORY.DAT, [n] for category n ([0]
// unused); empty for a category without a line.
using CategoryNames = std::array<std::string, kCategoryCount + 1>;

struct NetTally {
  int exported = 0, replaced = 0, withdrawn = 0, netmail_sent = 0;
  int imported = 0, far_replaced = 0, far_withdrawn = 0, delivered = 0;
  int duplicates = 0, damaged = 0, skipped = 0, bad_packets = 0;
  int refused = 0;  // about an ad, from another board than its home
  int ignored = 0;  // from a node shut out here
  int resent = 0;   // live ads of this board sent again, unchanged
  int bounced = 0;  // netmail for no one here, sent back
  int foreign = 0;  // messages that are not ZOBEK's, kept for the tosser
  int not_ads = 0;  // messages of the area that are no ads (a person posting there)
};

struct NetRun {
  Platform& platform;
  DoorDir dir;  // with the lock of the run
  const NetSettings& settings;
  NetState& state;
  EventLog& log;
  CategoryNames categories;
  WallTime now;
  const NetHooks* hooks = nullptr;
  // The kit configuration's, for the dates of the messages' text.
  DateFormat date_format = DateFormat::kMdy;
  NetTally tally;
  bool mailer_busy = false;  // the uplink's .bsy kept the export back
  // Something wants the sysop's eye though the run went through: mail
  // that is not ZOBEK's kept aside, a stale busy flag taken.
  bool notice = false;
  std::string failure;  // the first failed step: its file and reason

  void at(std::string_view point) const {
    if (hooks != nullptr && hooks->at) hooks->at(point);
  }
  // Records the failure (the first one wins) and returns false.
  bool fail(const std::string& what) {
    if (failure.empty()) failure = what;
    return false;
  }
  bool fail_state() { return fail(state.error()); }
  bool fail(const FileFailure& what) { return fail(what.text()); }
};

class BusyFlag;
enum class FlagTaken { kTaken, kWaits, kFailed };
// Takes the busy flag at path into *flag. A stale one taken is told to the
// sysop (log and standard error; the run then ends with status 5); a flag
// another holds sets mailer_busy and logs that `what` waits ("export",
// "import") for `who` ("the mailer is busy with 2:250/1"); kFailed has
// recorded the failure.
FlagTaken take_busy_flag(NetRun& run, const std::string& path, const std::string& what,
                         const std::string& who, std::unique_ptr<BusyFlag>* flag);

// Reads the category names (as the door shows them) from CATEGORY.DAT.
// *failure (when given) says why not.
bool read_category_names(const DoorDir& dir, CategoryNames* names, FileFailure* failure = nullptr);

// The category of that name, ignoring letter case; 0 when none.
int category_of_name(const CategoryNames& names, std::string_view name);

}  // namespace zobek
