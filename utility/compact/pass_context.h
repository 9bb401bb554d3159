// SPDX-License-Identifier: GPL-2.0-or-later
// What every pass of the maintenance run works with: the door's directory,
// the utility's screen, the free space measured at the start of the run and
// the day the run started on, the run's log, and the notes the passes leave
// for the sysop. Built once by the run sequence and handed to each pass in
// turn.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/civil_date.h"
#include "shared/door_dir.h"
#include "shared/event_log.h"
#include "utility/compact/utility_console.h"

namespace zobek {

struct PassContext {
  const DoorDir& dir;
  UtilityConsole& console;
  // Free bytes of the door's file system at the start of the run; -1 when
  // it could not be measured, which fails every disk-space test.
  int64_t free_at_start = -1;
  CivilDate today;
  // Told after each burst of surviving records has gone to a temp file: the
  // records read from the file so far and the records the burst wrote. Lets
  // a watcher see how the copy is paced; the passes work the same without.
  std::function<void(int64_t records_read, int records_written)> on_burst;
  // The run's log: what each pass did to each file. nullptr: none.
  EventLog* log = nullptr;

  void log_event(std::string_view text) const {
    if (log != nullptr) log->event(text);
  }

  // What the sysop must hear of although the run went on, one line each
  // ("/opt/bbs/doors/zobek/AD05.dat: cut a torn last record of 123
  // bytes"): the run sequence writes them on standard error and in the log,
  // and ends with the exit status kUtilityNotice.
  std::vector<std::string> notes;
};

}  // namespace zobek
