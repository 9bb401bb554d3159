// SPDX-License-Identifier: GPL-2.0-or-later
// What the sysop asked ZOBEKUTL to do: the job and its settings, as the
// command line (utility/command_line.h) leaves them. Every job reads the
// fields it needs from here; none parses arguments of its own.
#pragma once

#include <cstdint>
#include <string>

namespace zobek {

inline constexpr int64_t kDefaultWaitSeconds = 180;
inline constexpr int64_t kMaxWaitSeconds = 24 * 60 * 60;
// The sysop's log in the door directory, unless --log names another file
// or "none".
inline constexpr const char* kDefaultLogFile = "ZOBEK.LOG";
inline constexpr const char* kNoLogFile = "none";

// One run does one job.
enum class UtilityJob {
  kCompact,  // the nightly compaction and names rebuild (no job option given)
  kWeb,      // the static web site of the live ads (--web DIR)
  kReport,   // --report: what the files hold and what the next run would do
  kNet,      // --net: the exchange of ads and messages with the boards of a network
  kNewDoor,  // --new-door DIR: a new door directory made from the sample one
};

struct UtilityOptions {
  UtilityJob job = UtilityJob::kCompact;
  // How long to wait for the door to be free: 0 gives up at once.
  int64_t wait_seconds = kDefaultWaitSeconds;
  // The log file (a relative path is taken in the door directory), or
  // kNoLogFile.
  std::string log_file = kDefaultLogFile;
  // --report --json: the report as one JSON object instead of text.
  bool json = false;

  // The web export: the site's folder, whether its pages name the seller
  // and show the phone (callers posted to the board, not to the world), and
  // where readers call in to answer an ad ("" for no such links).
  std::string web_dir;
  bool show_seller = false;
  bool show_phone = false;
  std::string board_url;
  // The board's web terminal for a second "Answer this ad" link, where the
  // site is served (absolute links, the sitemap), and the pages' language.
  std::string board_web_url;
  std::string base_url;
  std::string lang;

  // --net --forget: the board whose ads are deleted here and which is
  // ignored from then on; --ask-all, --resend: the market asked for again,
  // this board's ads sent again.
  std::string forget_node;
  bool ask_all = false;
  bool resend = false;

  // --new-door: the folder to make into a door directory.
  std::string new_door_dir;

  // The door's kit configuration, whose date_format the web pages and the
  // network messages follow (a relative path is taken in the door
  // directory).
  std::string kit_config = "zobek.cfg";
};

}  // namespace zobek
