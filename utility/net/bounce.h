// SPDX-License-Identifier: GPL-2.0-or-later
// Netmail for no one here goes back to its sender, as FTN systems bounce
// it: a name with no ad and no mail on this board (not a seller of an ad in
// the ad files, not in MESS.DAT, not a caller who wrote to a far board) is
// nobody a door of this board would ever show the message to. The bounce
// is a plain netmail from this board to the sender, answering the mail
// that bounced (REPLY) and saying why; it carries no ZOBEK line, so it is
// never bounced in its turn: the far board's mail reader shows it.
#pragma once

#include <set>
#include <string>

#include "utility/net/net_run.h"
#include "utility/net/packet.h"

namespace zobek {

inline constexpr const char* kNoSuchCaller = "no such caller on this board";

// The names a netmail may be for: the local sellers of the ad files and the
// local names of MESS.DAT, read once a run when the first netmail comes.
class LocalCallers {
 public:
  explicit LocalCallers(NetRun& run) : run_(run) {}
  // *known: whether name is one of them, in any letter case; false on a
  // failed read.
  bool knows(const std::string& name, bool* known);

 private:
  bool load();
  NetRun& run_;
  bool loaded_ = false;
  std::set<std::string> names_;  // by caller_key
};

// The bounce as it goes out, with the given MSGID and the kludges the
// export writes to every message (PID, CHRS, TZUTC).
PackedMessage bounce_message(const NetSettings& settings, const Bounce& bounce,
                             const FtnAddress& to, const std::string& date_time,
                             std::vector<std::string> kludges);

}  // namespace zobek
