#include "utility/compaction.h"

#include <vector>

#include "shared/record_file.h"
#include "shared/text_field.h"
#include "utility/dates.h"
#include "utility/progress.h"

namespace zobek {
namespace {

// Room the copy needs besides the records themselves.
constexpr int64_t kSpareBytes = 1024;
constexpr size_t kDateWidth = 8;

class Compactor {
 public:
  Compactor(PassContext& context, const CompactionPlan& plan)
      : context_(context), plan_(plan), console_(context.console) {}

  CompactionOutcome run();

 private:
  bool too_old(const uint8_t* record) const {
    return plan_.age_limit != 0 &&
           age_in_days(raw_text_field(record + plan_.date_offset, kDateWidth), context_.today) >
               plan_.age_limit;
  }
  bool survives(const uint8_t* record) const {
    return record[plan_.deleted_offset] == 0 && !too_old(record);
  }
  bool enough_space(int64_t records) const {
    return records * static_cast<int64_t>(plan_.record_size) + kSpareBytes < context_.free_at_start;
  }
  // The buffered records to the end of the copy, each write followed by a
  // turn of the spinner.
  // records_read: the records read from the file so far.
  bool write_burst(size_t count, int64_t records_read);
  bool copy();
  bool replace();

  PassContext& context_;
  const CompactionPlan& plan_;
  UtilityConsole& console_;
  RecordFile file_;
  RecordFile temp_;
  std::vector<uint8_t> buffer_;
  int64_t written_ = 0;
  bool kept_any_ = false;
  ProgressState progress_;
};

CompactionOutcome Compactor::run() {
  const DoorDir& dir = context_.dir;
  std::vector<uint8_t> first(plan_.record_size);
  if (!file_.open(dir, plan_.file, plan_.record_size, RecordFile::Mode::kRead)) {
    return CompactionOutcome::kFailed;
  }
  const int64_t total = file_.count();
  if (total < 0 || (total >= 1 && !file_.read(0, first.data())) || !file_.close()) {
    return CompactionOutcome::kFailed;
  }

  if (!enough_space(total)) {
    console_.write(kPanelWarningColour);
    console_.move_to(kPanelMessage.x, kPanelMessage.y);
    console_.write(plan_.no_space_message);
    console_.report(plan_.no_space_message);
    console_.delay_ms(5000);
    return CompactionOutcome::kNoSpace;
  }
  if (total == 0) return CompactionOutcome::kLeftAlone;
  // New records go to the end of the file, so the first one is the oldest.
  if (!plan_.flagged && !too_old(first.data())) return CompactionOutcome::kLeftAlone;

  if (!copy() || !replace()) return CompactionOutcome::kFailed;
  return CompactionOutcome::kProcessed;
}

bool Compactor::write_burst(size_t count, int64_t records_read) {
  for (size_t i = 0; i < count; ++i) {
    if (!temp_.write(written_, buffer_.data() + i * plan_.record_size)) return false;
    ++written_;
    spinner_step(console_, progress_.bar_position, progress_.spinner_counter, plan_.spinner_period);
  }
  if (context_.on_burst) {
    context_.on_burst(records_read, static_cast<int>(count));
  }
  return true;
}

bool Compactor::copy() {
  const DoorDir& dir = context_.dir;
  if (!file_.open(dir, plan_.file, plan_.record_size, RecordFile::Mode::kRead) ||
      !temp_.create(dir, plan_.temp_file, plan_.record_size)) {
    return false;
  }
  // Counted again: the door may have added ads since the survey, and the
  // bar must fit what is read now.
  const int64_t records = file_.count();
  if (records < 0) return false;
  console_.move_to(plan_.title_at.x, plan_.title_at.y);
  console_.write(kPanelTitleColour + plan_.title);
  progress_start(console_, progress_, records);

  buffer_.assign(plan_.buffer_records * plan_.record_size, 0);
  size_t buffered = 0;
  for (int64_t n = 0; n < records; ++n) {
    uint8_t* slot = buffer_.data() + buffered * plan_.record_size;
    if (!file_.read(n, slot)) return false;
    if (survives(slot)) {
      ++buffered;
      kept_any_ = true;
      if (buffered == plan_.buffer_records) {
        if (!write_burst(buffered, n + 1)) return false;
        buffered = 0;
      }
    }
    progress_step(console_, progress_);
    spinner_step(console_, progress_.bar_position, progress_.spinner_counter, plan_.spinner_period);
  }
  if (buffered > 0 && !write_burst(buffered, records)) return false;
  progress_finish(console_);
  return true;
}

bool Compactor::replace() {
  const DoorDir& dir = context_.dir;
  if (!file_.close()) return false;
  // The copy must be on the disk before its name can stand for the file.
  if (!temp_.sync() || !temp_.close()) return false;
  if (kept_any_) return dir.rename(plan_.temp_file, plan_.file);
  return dir.erase(plan_.file) && dir.erase(plan_.temp_file);
}

}  // namespace

CompactionOutcome compact_file(PassContext& context, const CompactionPlan& plan) {
  return Compactor(context, plan).run();
}

}  // namespace zobek
