// SPDX-License-Identifier: GPL-2.0-or-later
// What this board takes from far boards, and what it refuses. A far board's
// word is outside input: an ad speaks only from its home board (the board
// of its network id), so a message about an ad (the ad, its replacement or
// its withdrawal) is taken only when its own origin, the address of its
// MSGID and of its Origin line where it has one, is that home. Nodes the
// sysop shut out (ignore_nodes, or forgotten by `--forget`) are heard no
// more; each home board has at most max_far_ads live ads here; a far ad's
// date is kept within this board's calendar.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "utility/common/input_files.h"
#include "utility/net/message_text.h"
#include "utility/net/net_run.h"

namespace zobek {

// The address in the last Origin line of a text (" * Origin: ... (2:250/1)"),
// any "@domain" after it left out; nullopt when there is none or it is no
// address.
std::optional<FtnAddress> origin_line_address(const FtnText& text);

// Who may speak for an ad of that home: true when the MSGID's address (and
// the Origin line's, when there is one) is the home. *speaker: the node
// that spoke instead, for the log.
bool speaks_from_home(std::string_view msgid, const FtnText& text, const FtnAddress& home,
                      std::string* speaker);

// A far ad's date as this board keeps it: a date more than a day ahead of
// today becomes today; nullopt for one already past its category's day
// limit here (0: none).
std::optional<std::string> bounded_far_date(const std::string& date, const CivilDate& today,
                                            int day_limit);

class FarGate {
 public:
  explicit FarGate(NetRun& run) : run_(run) {}
  // Reads the forgotten nodes and the categories' day limits.
  bool load();

  // True when nothing from that node is taken; the first message of each
  // such node in a run is logged, every one counted.
  bool shut_out(const FtnAddress& node);
  // Whether home may have one more live ad here: false (logged once a run
  // for the home) at its limit. Counts the ad when true.
  bool room_for(const FtnAddress& home, bool* room);
  // A live ad of home withdrawn: room for another.
  void withdrawn(const FtnAddress& home) {
    const auto it = live_.find(home.text());
    if (it != live_.end() && it->second > 0) --it->second;
  }
  // The category's day limit as it removes by age (0: none, also for a
  // limit that looks like a typo, which removes nothing).
  int day_limit(int category) const {
    const DayLimit& limit = limits_[static_cast<size_t>(category)];
    return limit.removes_by_age() ? limit.days : 0;
  }

 private:
  NetRun& run_;
  std::set<std::string> forgotten_;
  std::set<std::string> logged_;
  std::map<std::string, int> live_;  // live far ads of each home, once counted
  ExpiryDays limits_{};
};

}  // namespace zobek
