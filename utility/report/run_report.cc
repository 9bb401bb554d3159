// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/report/run_report.h"

#include <string>

#include "shared/door_lock.h"
#include "utility/common/exit_status.h"
#include "utility/common/reader_hold.h"
#include "utility/report/directory_survey.h"
#include "utility/report/report_json.h"
#include "utility/report/report_text.h"

namespace zobek {

int run_report(Platform& platform, const DoorDir& dir, const UtilityOptions& options,
               EventLog& log) {
  const ReaderHold hold = hold_for_reading(platform, dir);
  if (hold.result != ReaderHoldResult::kHeld) {
    platform.diagnostic("zobekutl: " + hold.message);
    log.event(hold.message);
    return hold.exit_status();
  }
  DirectorySurvey survey =
      survey_directory(dir.with_lock(hold.lock.get()), platform.clock().wall_time().date);
  // This process's own shared hold never stands in its way: a holder is a
  // door session.
  LockHolder holder;
  survey.door_in_use = hold.lock->session_holder(LockMode::kExclusive, &holder);
  platform.print(options.json ? report_json(survey) : report_text(survey));

  std::vector<std::string> findings = survey.problems;
  if (!survey.next_run_stops.empty()) findings.push_back(survey.next_run_stops);
  for (const std::string& finding : findings) {
    platform.diagnostic("zobekutl: " + finding);
    log.event("report: " + finding);
  }
  // A file that cannot be read, or a run that would stop, is a failure; the
  // other findings are for the sysop to look at, as the run's own notes.
  bool unreadable = !survey.messages.state.readable || !survey.names.state.readable;
  for (const CategorySurvey& c : survey.categories) unreadable = unreadable || !c.state.readable;
  if (unreadable || !survey.next_run_stops.empty()) return kUtilityFileError;
  return findings.empty() ? kUtilityDone : kUtilityNotice;
}

}  // namespace zobek
