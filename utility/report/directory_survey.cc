// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/report/directory_survey.h"

#include <functional>
#include <map>
#include <set>
#include <string_view>

#include "shared/caller_name.h"
#include "shared/deletion_flags_file.h"
#include "shared/door_lock.h"
#include "shared/record_file.h"
#include "shared/sysop_text.h"
#include "shared/text.h"
#include "shared/text_field.h"
#include "utility/common/count_text.h"
#include "utility/common/record_rules.h"
#include "utility/common/input_files.h"
#include "utility/common/utility_error.h"

namespace zobek {
namespace {

constexpr int64_t kRunRecords = 256;

// Reads every whole record of the file under its lock byte, handing each
// to `each`, and fills *state; a step that fails clears state->readable
// (the records before the failure have been handed on).
void scan_records(const DoorDir& dir, const std::string& name, size_t record_size, FileState* state,
                  const std::function<void(const uint8_t*)>& each) {
  state->exists = dir.exists(name);
  if (!state->exists) return;
  state->read_only = dir.read_only(name);
  FileHold hold;
  RecordFile file;
  FileFailure held;
  if (!hold_for_write(dir, name, &hold, &held)) {
    state->readable = false;
    state->why = held.text();
    return;
  }
  auto failed = [&] {
    state->readable = false;
    state->why = file.failure().failed() ? file.failure().text() : dir.path_of(name);
  };
  if (!file.open(dir, name, record_size, RecordFile::Mode::kRead)) return failed();
  const int64_t count = file.count();
  state->bytes = dir.size_of(name);
  if (count < 0 || state->bytes < 0) return failed();
  state->torn_tail_bytes = state->bytes - count * static_cast<int64_t>(record_size);
  std::vector<uint8_t> run(static_cast<size_t>(kRunRecords) * record_size);
  for (int64_t n = 0; n < count;) {
    const int64_t got = file.read_run(n, kRunRecords, run.data());
    if (got < 0) return failed();
    if (got == 0) break;
    for (int64_t i = 0; i < got; ++i) each(run.data() + static_cast<size_t>(i) * record_size);
    n += got;
  }
  if (!file.close()) failed();
}

// The findings of a data file's state, for the problems.
void file_problems(const DoorDir& dir, const std::string& file, const FileState& state,
                   std::vector<std::string>* problems) {
  if (!state.exists) return;
  const std::string path = dir.path_of(file);
  if (!state.readable) problems->push_back(state.why);
  if (state.read_only) problems->push_back(path + ": read-only (no write permission)");
  if (state.torn_tail_bytes > 0) {
    problems->push_back(path + ": ends in a torn record of " +
                        std::to_string(state.torn_tail_bytes) +
                        " bytes, left by a crash: never read, and cut when the file is next "
                        "compacted");
  }
}

// Whether the next run works through a file that it looks at, by the
// compaction's own rule.
bool due_next_run(const FileState& state, int64_t records, bool flagged, bool first_past_limit) {
  return state.readable && state.exists && !state.read_only &&
         file_due(records, state.torn_tail_bytes, flagged, first_past_limit) == FileDue::kDue;
}

void survey_category(const DoorDir& dir, const CivilDate& today, CategorySurvey* c,
                     std::vector<std::string>* problems) {
  RecordRule rule(kAdLayout, c->day_limit, today);
  bool first = true;
  bool first_past_limit = false;
  scan_records(dir, c->file, kAdRecordSize, &c->state, [&](const uint8_t* r) {
    if (first) first_past_limit = rule.past_limit(r);
    first = false;
    switch (rule.fate(r)) {
      case RecordFate::kDeleted:
        ++c->deleted;
        return;
      case RecordFate::kExpired:
        ++c->expired;
        break;
      case RecordFate::kLive:
        break;
    }
    ++c->live;
    const std::string date = decode_text_field(r + kAdDateOffset, kAdDateWidth);
    if (c->oldest_live.empty() || date < c->oldest_live) c->oldest_live = date;
    if (c->newest_live.empty() || date > c->newest_live) c->newest_live = date;
  });
  file_problems(dir, c->file, c->state, problems);
  c->compacted_next_run = category_compacted(c->day_limit) &&
                          due_next_run(c->state, c->live + c->deleted, c->flagged, first_past_limit);
  if (c->compacted_next_run) c->removed_next_run = c->deleted + c->expired;
  // Deleted ads whose flag never reached DELTRK.DAT (nor a door's kept
  // file) stay until another delete in the category raises it.
  if (c->deleted > 0 && !c->flagged && !c->compacted_next_run && category_compacted(c->day_limit)) {
    problems->push_back(dir.path_of(c->file) + ": " + count_of(c->deleted, "deleted ad", "deleted ads") +
                        " but its deletion flag is down: the next run leaves " +
                        (c->deleted == 1 ? "it" : "them"));
  }
}

std::string name_of(const uint8_t* field) { return decode_text_field(field, kNameWidth); }

void survey_messages(const DoorDir& dir, DirectorySurvey* s) {
  MessageSurvey& m = s->messages;
  RecordRule rule(kMessageLayout, s->message_expiry_days, s->today);
  bool first = true;
  bool first_past_limit = false;
  std::map<std::string, size_t> known;  // recipient -> index in m.recipients
  scan_records(dir, kMessageFile, kMessageRecordSize, &m.state, [&](const uint8_t* r) {
        if (first) first_past_limit = rule.past_limit(r);
        first = false;
        ++m.total;
        const RecordFate fate = rule.fate(r);
        if (fate == RecordFate::kDeleted) {
          ++m.read;
          return;
        }
        ++m.live;
        if (fate == RecordFate::kExpired) ++m.expired;
        const std::string name = name_of(r + kMsgRecipientOffset);
        const auto [at, added] = known.emplace(name, m.recipients.size());
        if (added) {
          m.recipients.push_back({name, 1});
        } else {
          ++m.recipients[at->second].live;
        }
      });
  file_problems(dir, kMessageFile, m.state, &s->problems);
  m.compacted_next_run = due_next_run(m.state, m.total, m.flagged, first_past_limit);
  if (m.compacted_next_run) m.removed_next_run = m.read + m.expired;

  NamesSurvey& names = s->names;
  // An entry lists its caller in any letter case, as the door reads it.
  std::set<std::string> recipient_keys;
  for (const RecipientCount& recipient : m.recipients) {
    recipient_keys.insert(caller_key(recipient.name));
  }
  std::set<std::string> listed;
  scan_records(dir, kMessageNameFile, kNameRecordSize, &names.state, [&](const uint8_t* r) {
        ++names.entries;
        if (r[kNameDeletedOffset] != 0) return;
        ++names.live_entries;
        const std::string name = name_of(r);
        if (listed.insert(caller_key(name)).second && recipient_keys.count(caller_key(name)) == 0) {
          names.stale.push_back(name);
        }
      });
  file_problems(dir, kMessageNameFile, names.state, &s->problems);
  for (const RecipientCount& recipient : m.recipients) {
    if (listed.count(caller_key(recipient.name)) == 0) names.missing.push_back(recipient.name);
  }
}

// Why the next run stops on an input file, with its error.
std::string stops_with(UtilityError error, const char* file) {
  return std::string(file) + " cannot be read: the next run stops with error " +
         text_of_number(static_cast<int>(error));
}

// As the next run will load them: a damaged file is replaced with every
// flag raised, one that cannot be read stops the run.
void survey_flags(const DoorDir& dir, DirectorySurvey* s) {
  FileFailure why, damage;
  const DeletionFlagsLook look = look_at_deletion_flags_file(dir, &s->flags, &why, &damage);
  s->flags_file_exists = look != DeletionFlagsLook::kMissing;
  // The flags doors could not merge, as the next run raises them.
  if (look != DeletionFlagsLook::kFailed) {
    std::vector<std::string> kept;
    FileFailure unread;
    if (!raise_kept_flags(dir, &s->flags, &kept, &unread)) s->problems.push_back(unread.text());
  }
  if (look == DeletionFlagsLook::kDamaged) s->problems.push_back(damage.text());
  if (look != DeletionFlagsLook::kFailed) return;
  s->problems.push_back(why.text());
  if (s->next_run_stops.empty()) {
    s->next_run_stops = stops_with(UtilityError::kDeletionFlags, kDeletionFlagsFile);
  }
}

}  // namespace

std::string report_date(const std::string& stored) {
  // The form is checked, not the calendar: 20261101 becomes 2026-11-01, and 20269999 would become
  // 2026-99-99.
  bool digits = stored.size() == 8;
  for (char c : stored) digits = digits && c >= '0' && c <= '9';
  if (!digits) return sysop_text(stored);
  return stored.substr(0, 4) + "-" + stored.substr(4, 2) + "-" + stored.substr(6, 2);
}

DirectorySurvey survey_directory(const DoorDir& dir, const CivilDate& today) {
  DirectorySurvey s;
  s.today = today;
  // The next run reads its input files in this order and stops at the
  // first that fails.
  s.config_read = read_utility_config(dir, &s.message_expiry_days) == UtilityError::kNone;
  if (!s.config_read) s.next_run_stops = stops_with(UtilityError::kConfig, kConfigFile);
  survey_flags(dir, &s);
  CategoryList settings;
  s.categories_read = read_category_file(dir, &settings) == UtilityError::kNone;
  if (!s.categories_read && s.next_run_stops.empty()) {
    s.next_run_stops = stops_with(UtilityError::kCategory, kCategoryFile);
  }

  ExpiryDays limits;
  for (int n = 1; n <= kCategoryCount; ++n) limits[static_cast<size_t>(n)] = settings[static_cast<size_t>(n)].expiry_days;
  if (s.config_read && s.categories_read) {
    for (const std::string& note : suspect_limit_notes(dir, s.message_expiry_days, limits)) {
      s.problems.push_back(note);
    }
  }
  for (int n = 1; n <= kCategoryCount; ++n) {
    CategorySurvey& c = s.categories[static_cast<size_t>(n - 1)];
    c.number = n;
    c.file = ad_file_name(n);
    c.name = settings[static_cast<size_t>(n)].name;
    c.day_limit = settings[static_cast<size_t>(n)].expiry_days;
    c.flagged = s.flags[n] != 0;
    survey_category(dir, today, &c, &s.problems);
  }
  s.messages.flagged = s.flags[kMessFlag] != 0;
  survey_messages(dir, &s);
  s.callers = survey_callers(dir, today);
  if (!s.callers.readable) s.problems.push_back(s.callers.problem);

  // A run that stops before its passes compacts nothing.
  if (!s.next_run_stops.empty()) {
    for (CategorySurvey& c : s.categories) {
      c.compacted_next_run = false;
      c.removed_next_run = 0;
    }
    s.messages.compacted_next_run = false;
    s.messages.removed_next_run = 0;
  }
  return s;
}

}  // namespace zobek
