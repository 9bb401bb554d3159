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
  kWeb,      // the static web site of the live ads (--web DIR)
  kNet,      // --net: the exchange of ads and messages with the boards of a network
};

struct UtilityOptions {
  UtilityJob job = UtilityJob::kCompact;
  // How long to wait for the door to be free: 0 gives up at once.
  int64_t wait_seconds = kDefaultWaitSeconds;

  // The web export: the site's folder, whether its pages name the seller
  // and show the phone (callers posted to the board, not to the world), and
  // where readers call in to answer an ad ("" for no such links).
  std::string web_dir;
  bool show_seller = false;
  bool show_phone = false;
  std::string board_url;
};

}  // namespace zobek
