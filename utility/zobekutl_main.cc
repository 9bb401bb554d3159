// SPDX-License-Identifier: GPL-2.0-or-later
// ZOBEKUTL, the sysop's maintenance utility: run in the door's directory.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/platform.h"
#include "shared/door_dir.h"
#include "shared/event_log.h"
#include "shared/file_event_log.h"
#include "utility/command_line.h"
#include "utility/common/exit_status.h"
#include "utility/run_job.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  zobek::UtilityOptions options;
  std::string error;
  switch (zobek::parse_command_line(args, &options, &error)) {
    case zobek::CommandLine::kHelp:
      std::fputs(zobek::utility_usage().c_str(), stdout);
      return zobek::kUtilityDone;
    case zobek::CommandLine::kVersion:
      std::printf("%s\n", zobek::utility_version_line().c_str());
      return zobek::kUtilityDone;
    case zobek::CommandLine::kBad:
      std::fprintf(stderr, "zobekutl: %s\nRun 'zobekutl --help' for the options.\n", error.c_str());
      return zobek::kUtilityBadUsage;
    case zobek::CommandLine::kRun:
      break;
  }
  std::unique_ptr<zobek::Platform> platform = zobek::make_posix_platform();
  const zobek::DoorDir dir(zobek::working_folder(), &zobek::posix_file_system());
  if (options.log_file == zobek::kNoLogFile) {
    zobek::NullEventLog no_log;
    return zobek::run_job(*platform, dir, options, no_log);
  }
  zobek::FileEventLog log(*platform, dir.fs(), options.log_file, "zobekutl");
  // A run may log a line for each of a million ads: they go out in a few
  // kilobytes at a time, and whenever the job says what they tell is done.
  log.set_buffer_bytes(zobek::kUtilityLogBuffer);
  return zobek::run_job(*platform, dir, options, log);
}
