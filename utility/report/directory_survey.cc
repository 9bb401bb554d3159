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
#include "utility/common/dates.h"
#include "utility/common/input_files.h"
#include "utility/common/utility_error.h"

namespace zobek {
namespace {

constexpr int64_t kRunRecords = 256;

// Reads every whole record of the file under its lock byte, handing each
// to `each`, and fills *state. False when the file exists but a step
// failed (the records before the failure have been handed on).
bool scan_records(const DoorDir& dir, const std::string& name, size_t record_size, FileState* state,
                  const std::function<void(const uint8_t*)>& each) {
  state->exists = dir.exists(name);
  if (!state->exists) return true;
  state->read_only = dir.read_only(name);
  FileHold hold;
  RecordFile file;
  state->readable = hold_for_write(dir, name, &hold) &&
                    file.open(dir, name, record_size, RecordFile::Mode::kRead);
  if (!state->readable) return false;
  const int64_t count = file.count();
  state->bytes = dir.size_of(name);
  if (count < 0 || state->bytes < 0) {
    state->readable = false;
    return false;
  }
  state->torn_tail_bytes = state->bytes - count * static_cast<int64_t>(record_size);
  std::vector<uint8_t> run(static_cast<size_t>(kRunRecords) * record_size);
  for (int64_t n = 0; n < count;) {
    const int64_t got = file.read_run(n, kRunRecords, run.data());
    if (got < 0) {
      state->readable = false;
      return false;
    }
    if (got == 0) break;
    for (int64_t i = 0; i < got; ++i) each(run.data() + static_cast<size_t>(i) * record_size);
    n += got;
  }
  return file.close();
}

bool too_old(const uint8_t* date_field, int limit, const CivilDate& today) {
  return limit != 0 && age_in_days(raw_text_field(date_field, kAdDateWidth), today) > limit;
}

void survey_category(const DoorDir& dir, const CivilDate& today, CategorySurvey* c,
                     std::vector<std::string>* problems) {
  bool first = true;
  bool first_too_old = false;
  const bool readable = scan_records(dir, c->file, kAdRecordSize, &c->state, [&](const uint8_t* r) {
    const bool old = too_old(r + kAdDateOffset, c->day_limit, today);
    if (first) first_too_old = old;
    first = false;
    if (r[kAdDeletedOffset] != 0) {
      ++c->deleted;
      return;
    }
    ++c->live;
    if (old) ++c->expired;
    const std::string date = decode_text_field(r + kAdDateOffset, kAdDateWidth);
    if (c->oldest_live.empty() || date < c->oldest_live) c->oldest_live = date;
    if (c->newest_live.empty() || date > c->newest_live) c->newest_live = date;
  });
  if (!readable) problems->push_back(c->file + " cannot be read");
  c->compacted_next_run = readable && c->state.exists && !c->state.read_only && c->day_limit != 0 &&
                          !first && (c->flagged || first_too_old);
  if (c->compacted_next_run) c->removed_next_run = c->deleted + c->expired;
}

std::string name_of(const uint8_t* field) { return decode_text_field(field, kNameWidth); }

void survey_messages(const DoorDir& dir, DirectorySurvey* s) {
  MessageSurvey& m = s->messages;
  const int limit = s->message_expiry_days;
  bool first = true;
  bool first_too_old = false;
  std::map<std::string, size_t> known;  // recipient -> index in m.recipients
  const bool readable =
      scan_records(dir, kMessageFile, kMessageRecordSize, &m.state, [&](const uint8_t* r) {
        const bool old = too_old(r + kMsgDateOffset, limit, s->today);
        if (first) first_too_old = old;
        first = false;
        ++m.total;
        if (r[kMsgDeletedOffset] != 0) {
          ++m.read;
          return;
        }
        ++m.live;
        if (old) ++m.expired;
        const std::string name = name_of(r + kMsgRecipientOffset);
        const auto [at, added] = known.emplace(name, m.recipients.size());
        if (added) {
          m.recipients.push_back({name, 1});
        } else {
          ++m.recipients[at->second].live;
        }
      });
  if (!readable) s->problems.push_back(std::string(kMessageFile) + " cannot be read");
  m.compacted_next_run =
      readable && m.state.exists && !m.state.read_only && !first && (m.flagged || first_too_old);
  if (m.compacted_next_run) m.removed_next_run = m.read + m.expired;

  NamesSurvey& names = s->names;
  // An entry lists its caller in any letter case, as the door reads it.
  std::set<std::string> recipient_keys;
  for (const RecipientCount& recipient : m.recipients) {
    recipient_keys.insert(caller_key(recipient.name));
  }
  std::set<std::string> listed;
  const bool names_readable =
      scan_records(dir, kMessageNameFile, kNameRecordSize, &names.state, [&](const uint8_t* r) {
        ++names.entries;
        if (r[kNameDeletedOffset] != 0) return;
        ++names.live_entries;
        const std::string name = name_of(r);
        if (listed.insert(caller_key(name)).second && recipient_keys.count(caller_key(name)) == 0) {
          names.stale.push_back(name);
        }
      });
  if (!names_readable) s->problems.push_back(std::string(kMessageNameFile) + " cannot be read");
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
  if (look == DeletionFlagsLook::kDamaged) s->problems.push_back(damage.text());
  if (look != DeletionFlagsLook::kFailed) return;
  s->problems.push_back(why.text());
  if (s->next_run_stops.empty()) {
    s->next_run_stops = stops_with(UtilityError::kDeletionFlags, kDeletionFlagsFile);
  }
}

}  // namespace

std::string report_date(const std::string& stored) {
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
