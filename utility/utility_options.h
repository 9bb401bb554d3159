// ZOBEKUTL's command line. The utility asks nothing and needs no argument;
// the one option bounds how long it waits for callers to leave the door
// before it gives up, so that a run from cron never compacts under a caller
// and never hangs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zobek {

inline constexpr int64_t kDefaultWaitSeconds = 180;
inline constexpr int64_t kMaxWaitSeconds = 24 * 60 * 60;

struct UtilityOptions {
  // How long to wait for the door to be free: 0 gives up at once.
  int64_t wait_seconds = kDefaultWaitSeconds;
};

enum class CommandLine { kRun, kHelp, kBad };

// args: the arguments without the program name. "--wait SECONDS" (or
// "--wait=SECONDS") with 0..86400 seconds, "--help" or "-h". kBad sets
// *error to what is wrong.
CommandLine parse_utility_options(const std::vector<std::string>& args, UtilityOptions* options,
                                  std::string* error);

// What "zobekutl --help" prints.
std::string utility_usage();

}  // namespace zobek
