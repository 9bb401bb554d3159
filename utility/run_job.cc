// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/run_job.h"

#include <string>

#include "shared/text.h"
#include "utility/common/run_summary.h"
#include "utility/compact/run_utility.h"
#include "utility/net/net_job.h"
#include "utility/new_door/new_door.h"
#include "utility/report/run_report.h"
#include "utility/web/web_export.h"

namespace zobek {
namespace {

// "4.2 s": tenths are enough to tell a slow night.
std::string seconds_text(int64_t ms) {
  if (ms < 0) ms = 0;
  return text_of_number(ms / 1000) + "." + text_of_number(ms / 100 % 10) + " s";
}

std::string job_text(const UtilityOptions& options) {
  switch (options.job) {
    case UtilityJob::kCompact:
      return "compaction (--wait " + text_of_number(options.wait_seconds) + ")";
    case UtilityJob::kReport:
      return options.json ? "--report --json" : "--report";
    case UtilityJob::kNet:
      return "--net";
    case UtilityJob::kWeb:
      return "--web " + options.web_dir;
    case UtilityJob::kNewDoor:
      return "--new-door " + options.new_door_dir;
  }
  return "";
}

}  // namespace

int run_job(Platform& platform, const DoorDir& dir, const UtilityOptions& options, EventLog& log) {
  // Run before there is a door directory: the current directory need not
  // be one, so nothing is logged there.
  if (options.job == UtilityJob::kNewDoor) {
    return make_new_door(platform, dir.fs(), this_build_sample_search(platform.program_path()),
                         options.new_door_dir);
  }
  Clock& clock = platform.clock();
  const int64_t started_ms = clock.now_ms();
  RunSummary summary(log, clock);
  // The report is the output of its own run: no summary follows it, and
  // its events go to the log alone.
  const bool report = options.job == UtilityJob::kReport;
  EventLog& events = report ? log : summary;
  events.event("run started: " + job_text(options));
  int status = kUtilityBadUsage;
  switch (options.job) {
    case UtilityJob::kCompact:
      status = run_utility(platform, dir, options, events);
      break;
    case UtilityJob::kWeb:
      status = export_web(platform, dir, options, events);
      break;
    case UtilityJob::kNet:
      status = run_net(platform, dir, options, events);
      break;
    case UtilityJob::kReport:
      status = run_report(platform, dir, options, events);
      break;
    case UtilityJob::kNewDoor:
      break;
  }
  events.event("run ended with status " + text_of_number(status) + " after " +
               seconds_text(clock.now_ms() - started_ms));
  // A sysop at the terminal has watched the run; cron gets the summary.
  if (!report && platform.local_console() == nullptr) platform.print(summary.text());
  return status;
}

}  // namespace zobek
