// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/report/caller_survey.h"

#include <vector>

#include "shared/caller_file.h"
#include "shared/door_lock.h"
#include "shared/record_age.h"
#include "shared/text.h"
#include "utility/common/count_text.h"
#include "utility/common/input_files.h"

namespace zobek {

CallerSurvey survey_callers(const DoorDir& dir, const CivilDate& today) {
  CallerSurvey c;
  c.keep_days = read_caller_keep_days(dir);
  c.exists = dir.exists(kCallerFile);
  if (!c.exists) return c;
  FileFailure failure;
  FileHold hold;
  std::vector<CallerRecord> callers;
  if (!hold_for_write(dir, kCallerFile, &hold, &failure) ||
      !read_all_callers(dir, &callers, &failure)) {
    c.readable = false;
    c.problem = failure.text();
    return c;
  }
  c.callers = static_cast<int64_t>(callers.size());
  for (const CallerRecord& caller : callers) {
    c.saved_searches += static_cast<int64_t>(caller.searches.size());
    if (!caller.searches.empty()) ++c.with_searches;
    if (past_day_limit(age_in_days(caller.last_visit, today), c.keep_days)) ++c.forgotten_next_run;
  }
  return c;
}

std::string callers_section(const CallerSurvey& c) {
  std::string out = "\nCallers (CALLERS.DAT";
  if (!c.exists) return out + "): none remembered yet\n";
  if (!c.readable) return out + "): cannot be read: " + c.problem + "\n";
  out += "): " + count_of(c.callers, "caller", "callers") + ", " + text_of_number(c.with_searches) +
         " with " + count_of(c.saved_searches, "saved search", "saved searches") + "\n";
  out += c.keep_days == 0
             ? std::string("  kept for ever (line 5 of ZOBEK.CNF is 0)\n")
             : "  the next compaction forgets " + text_of_number(c.forgotten_next_run) +
                   " not seen for " + text_of_number(c.keep_days) + " days\n";
  return out;
}

}  // namespace zobek
