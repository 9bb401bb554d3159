// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/report/report_json.h"

#include <nlohmann/json.hpp>

#include "shared/records.h"
#include "shared/sysop_text.h"

namespace zobek {
namespace {

using json = nlohmann::ordered_json;

json date_or_null(const std::string& stored) {
  return stored.empty() ? json(nullptr) : json(report_date(stored));
}

json names(const std::vector<std::string>& list) {
  // Starting from an array and not from a default value makes an empty list come out as [] rather
  // than null.
  json out = json::array();
  for (const std::string& name : list) out.push_back(sysop_text(name));
  return out;
}

void put_state(json& out, const FileState& state) {
  out["exists"] = state.exists;
  out["read_only"] = state.read_only;
  out["readable"] = state.readable;
  out["bytes"] = state.bytes;
  out["torn_tail_bytes"] = state.torn_tail_bytes;
}

json category_json(const CategorySurvey& c) {
  json out;
  out["number"] = c.number;
  out["file"] = c.file;
  out["name"] = sysop_text(c.name);
  out["day_limit"] = c.day_limit.days;
  out["day_limit_suspect"] = c.day_limit.suspect;
  out["flagged"] = c.flagged;
  put_state(out, c.state);
  out["live"] = c.live;
  out["deleted"] = c.deleted;
  out["expired"] = c.expired;
  out["oldest_live"] = date_or_null(c.oldest_live);
  out["newest_live"] = date_or_null(c.newest_live);
  out["compacted_next_run"] = c.compacted_next_run;
  out["removed_next_run"] = c.removed_next_run;
  out["removed_for_age_next_run"] = c.compacted_next_run ? c.expired : 0;
  return out;
}

json messages_json(const DirectorySurvey& s) {
  const MessageSurvey& m = s.messages;
  json out;
  out["file"] = kMessageFile;
  out["expiry_days"] = s.config_read ? json(s.message_expiry_days.days) : json(nullptr);
  out["expiry_days_suspect"] = s.config_read && s.message_expiry_days.suspect;
  out["flagged"] = m.flagged;
  put_state(out, m.state);
  out["total"] = m.total;
  out["read"] = m.read;
  out["live"] = m.live;
  out["expired"] = m.expired;
  out["compacted_next_run"] = m.compacted_next_run;
  out["removed_next_run"] = m.removed_next_run;
  out["removed_for_age_next_run"] = m.compacted_next_run ? m.expired : 0;
  json recipients = json::array();
  for (const RecipientCount& r : m.recipients) {
    recipients.push_back({{"name", sysop_text(r.name)}, {"live", r.live}});
  }
  out["recipients"] = recipients;
  return out;
}

json names_json(const NamesSurvey& n) {
  json out;
  out["file"] = kMessageNameFile;
  put_state(out, n.state);
  out["entries"] = n.entries;
  out["live_entries"] = n.live_entries;
  out["stale"] = names(n.stale);
  out["missing"] = names(n.missing);
  return out;
}

}  // namespace

std::string report_json(const DirectorySurvey& s) {
  json out;
  out["date"] = report_date(stored_date(s.today));
  out["door_in_use"] = s.door_in_use;
  out["next_run_stops"] = s.next_run_stops.empty() ? json(nullptr) : json(s.next_run_stops);
  out["problems"] = s.problems;
  json flags;
  flags["file_exists"] = s.flags_file_exists;
  json raised = json::array();
  for (int n = 1; n <= static_cast<int>(kDeletionFlagsSize); ++n) {
    if (s.flags[n] != 0) raised.push_back(n);
  }
  flags["raised"] = raised;
  out["deletion_flags"] = flags;
  json categories = json::array();
  for (const CategorySurvey& c : s.categories) categories.push_back(category_json(c));
  out["categories"] = categories;
  out["messages"] = messages_json(s);
  out["names_index"] = names_json(s.names);
  const CallerSurvey& c = s.callers;
  out["callers"] = {{"file_exists", c.exists},
                    {"readable", c.readable},
                    {"callers", c.callers},
                    {"with_saved_searches", c.with_searches},
                    {"saved_searches", c.saved_searches},
                    {"keep_days", c.keep_days},
                    {"forgotten_next_run", c.forgotten_next_run}};
  // Texts are UTF-8 already; a byte that is not would be replaced rather
  // than stop the report.
  return out.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace zobek
