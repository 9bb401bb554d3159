// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/net/far_gate.h"

#include <algorithm>

#include "shared/civil_date.h"
#include "utility/common/dates.h"

namespace zobek {

std::optional<FtnAddress> origin_line_address(const FtnText& text) {
  constexpr std::string_view kHead = " * Origin: ";
  for (auto line = text.lines.rbegin(); line != text.lines.rend(); ++line) {
    if (std::string_view(*line).substr(0, kHead.size()) != kHead) continue;
    const size_t open = line->rfind('(');
    const size_t close = line->rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) {
      return std::nullopt;
    }
    std::string_view address = std::string_view(*line).substr(open + 1, close - open - 1);
    address = address.substr(0, address.find('@'));
    return parse_ftn_address(address);
  }
  return std::nullopt;
}

bool speaks_from_home(std::string_view msgid, const FtnText& text, const FtnAddress& home,
                      std::string* speaker) {
  const std::optional<FtnAddress> from = serial_id_address(msgid);
  if (!from || !(*from == home)) {
    *speaker = from ? from->text() : "a board of a foreign MSGID";
    return false;
  }
  const bool has_origin =
      std::any_of(text.lines.begin(), text.lines.end(),
                  [](const std::string& l) { return l.rfind(" * Origin: ", 0) == 0; });
  if (!has_origin) return true;
  const std::optional<FtnAddress> origin = origin_line_address(text);
  if (!origin || !(*origin == home)) {
    *speaker = origin ? origin->text() : "an Origin line without an address";
    return false;
  }
  return true;
}

std::optional<std::string> bounded_far_date(const std::string& date, const CivilDate& today,
                                            int day_limit) {
  const auto part = [&](size_t from, size_t n) { return std::stoi(date.substr(from, n)); };
  const int64_t day = days_from_civil(part(0, 4), part(4, 2), part(6, 2));
  if (day > days_from_civil(today.year, today.month, today.day) + 1) return stored_date(today);
  if (past_day_limit(age_in_days(date, today), day_limit)) return std::nullopt;
  return date;
}

bool FarGate::load() {
  std::vector<std::string> nodes;
  if (!run_.state.ignored(&nodes)) return run_.fail_state();
  forgotten_.insert(nodes.begin(), nodes.end());
  FileFailure failure;
  if (read_expiry_days(run_.dir, &limits_, &failure) != UtilityError::kNone) {
    return run_.fail(std::string(kCategoryFile) + ": cannot be read");
  }
  return true;
}

bool FarGate::shut_out(const FtnAddress& node) {
  const bool out = forgotten_.count(node.text()) > 0 || forgotten_.count(node.boss().text()) > 0 ||
                   any_matches(run_.settings.ignore_nodes, node);
  if (!out) return false;
  ++run_.tally.ignored;
  if (logged_.insert("ignored " + node.text()).second) {
    run_.log.event("net: messages from " + node.text() + " ignored: the node is shut out here");
  }
  return true;
}

bool FarGate::room_for(const FtnAddress& home, bool* room) {
  const std::string key = home.text();
  auto it = live_.find(key);
  if (it == live_.end()) {
    std::vector<AdRow> rows;
    if (!run_.state.far_ads_of(key, &rows)) return run_.fail_state();
    int live = 0;
    for (const AdRow& r : rows) live += !r.withdrawn && r.record_no >= 0 ? 1 : 0;
    it = live_.emplace(key, live).first;
  }
  *room = it->second < run_.settings.max_far_ads;
  if (*room) {
    ++it->second;
  } else if (logged_.insert("full " + key).second) {
    run_.log.event("net: far ads of " + key + " refused: it has " +
                   std::to_string(run_.settings.max_far_ads) +
                   " live ads here already (max_far_ads)");
  }
  return true;
}

}  // namespace zobek
