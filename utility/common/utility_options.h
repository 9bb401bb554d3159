// What the sysop asked ZOBEKUTL to do: the job and its settings, as the
// command line (utility/command_line.h) leaves them. Every job reads the
// fields it needs from here; none parses arguments of its own.
#pragma once

#include <cstdint>
#include <string>

namespace zobek {

inline constexpr int64_t kDefaultWaitSeconds = 180;
inline constexpr int64_t kMaxWaitSeconds = 24 * 60 * 60;

// One run does one job.
enum class UtilityJob {
  kCompact,  // the nightly compaction and names rebuild (no job option given)
  kNet,      // --net: the exchange of ads and messages with the boards of a network
};

struct UtilityOptions {
  UtilityJob job = UtilityJob::kCompact;
  // How long to wait for the door to be free: 0 gives up at once.
  int64_t wait_seconds = kDefaultWaitSeconds;
};

}  // namespace zobek
