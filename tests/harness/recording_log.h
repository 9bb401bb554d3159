// SPDX-License-Identifier: GPL-2.0-or-later
// The sysop's log as a test reads it: every event the program handed over,
// in order, without the time and the program that a file log adds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shared/event_log.h"

namespace zobek::test {

class RecordingLog : public EventLog {
 public:
  void event(std::string_view text) override { events.emplace_back(text); }
  // Whether some event holds `part`.
  bool has(const std::string& part) const {
    for (const std::string& e : events) {
      if (e.find(part) != std::string::npos) return true;
    }
    return false;
  }

  std::vector<std::string> events;
};

}  // namespace zobek::test
