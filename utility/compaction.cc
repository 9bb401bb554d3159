#include "utility/compaction.h"

#include <array>
#include <cstring>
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
  bool too_old(const uint8_t* record) {
    if (plan_.age_limit == 0) return false;
    // Runs of records share their date: the last one's age is kept.
    const uint8_t* date = record + plan_.date_offset;
    if (!have_last_date_ || std::memcmp(date, last_date_.data(), last_date_.size()) != 0) {
      have_last_date_ = true;
      std::memcpy(last_date_.data(), date, last_date_.size());
      last_age_ = age_in_days(raw_text_field(date, kDateWidth), context_.today);
    }
    return last_age_ > plan_.age_limit;
  }
  bool survives(const uint8_t* record) {
    return record[plan_.deleted_offset] == 0 && !too_old(record);
  }
  bool enough_space(int64_t records) const {
    return records * static_cast<int64_t>(plan_.record_size) + kSpareBytes < context_.free_at_start;
  }
  // The buffered records to the end of the copy in one write, then a turn
  // of the spinner for each of them.
  // records_read: the records read from the file so far.
  bool write_burst(size_t count, int64_t records_read);
  bool copy();
  bool replace();

  PassContext& context_;
  const CompactionPlan& plan_;
  UtilityConsole& console_;
  RecordFile file_;
  RecordFile temp_;
  std::vector<uint8_t> input_;   // the run just read
  std::vector<uint8_t> buffer_;  // the survivors not yet written
  // The date field (length byte and digits) whose age was found last.
  std::array<uint8_t, kDateWidth + 1> last_date_{};
  bool have_last_date_ = false;
  int64_t last_age_ = 0;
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
  if (!temp_.write_run(written_, static_cast<int64_t>(count), buffer_.data())) return false;
  written_ += static_cast<int64_t>(count);
  for (size_t i = 0; i < count; ++i) {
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
  // Counted again for the bar: the door may have added ads since the
  // survey. The copy itself goes on to the end of the file, wherever that
  // is by then, so an ad added during the copy is not lost; the bar stops
  // at its last dot.
  const int64_t records = file_.count();
  if (records < 0) return false;
  console_.move_to(plan_.title_at.x, plan_.title_at.y);
  console_.write(kPanelTitleColour + plan_.title);
  progress_start(console_, progress_, records);

  const size_t size = plan_.record_size;
  const int64_t run = static_cast<int64_t>(plan_.buffer_records);
  input_.assign(plan_.buffer_records * size, 0);
  buffer_.assign(plan_.buffer_records * size, 0);
  size_t buffered = 0;
  int64_t n = 0;
  for (;;) {
    const int64_t got = file_.read_run(n, run, input_.data());
    if (got < 0) return false;
    if (got == 0) break;  // the end, or a torn record there
    for (int64_t i = 0; i < got; ++i, ++n) {
      const uint8_t* record = input_.data() + static_cast<size_t>(i) * size;
      if (survives(record)) {
        std::memcpy(buffer_.data() + buffered * size, record, size);
        ++buffered;
        kept_any_ = true;
        if (buffered == plan_.buffer_records) {
          if (!write_burst(buffered, n + 1)) return false;
          buffered = 0;
        }
      }
      progress_step(console_, progress_);
      spinner_step(console_, progress_.bar_position, progress_.spinner_counter,
                   plan_.spinner_period);
    }
  }
  if (buffered > 0 && !write_burst(buffered, n)) return false;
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
