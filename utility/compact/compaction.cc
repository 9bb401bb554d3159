// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/compact/compaction.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "shared/record_file.h"
#include "shared/text.h"
#include "shared/text_field.h"
#include "utility/common/count_text.h"
#include "utility/common/record_rules.h"
#include "utility/compact/progress.h"

namespace zobek {
namespace {

// The file is read, and the survivors written, in runs of about this many
// bytes, several bursts to a write: on a file of hundreds of megabytes,
// writes of single bursts (42 KB, across page boundaries) made the copy and
// above all its final sync markedly slower.
constexpr size_t kReadRunBytes = 256 * 1024;
constexpr size_t kWriteRunBytes = 512 * 1024;
// Every this many bytes written, the copy starts writing them to the disk,
// so the writing overlaps the copy and the final sync finds little left.
constexpr int64_t kSyncStepBytes = 16 * 1024 * 1024;

class Compactor {
 public:
  Compactor(PassContext& context, const CompactionPlan& plan)
      : context_(context),
        plan_(plan),
        console_(context.console),
        rule_({plan.date_offset, plan.deleted_offset}, plan.age_limit, context.today) {}

  CompactionOutcome run();
  const FileFailure& failure() const { return failure_; }

 private:
  // Keeps what failed; false, for `return failed(...)`.
  bool failed(const FileFailure& failure) {
    failure_ = failure;
    return false;
  }
  // The copy buffer holds up to a whole number of bursts; a burst is
  // complete when its last record has been read (records_read from the
  // file so far) and is told to on_burst once it has been written.
  void burst_complete(int64_t records_read, size_t count);
  // The buffered records to the end of the copy in one write, then a turn
  // of the spinner for each of them.
  bool write_out();
  bool copy();
  bool replace();

  PassContext& context_;
  const CompactionPlan& plan_;
  UtilityConsole& console_;
  RecordRule rule_;
  RecordFile file_;
  RecordFile temp_;
  std::vector<uint8_t> input_;   // the run just read
  std::vector<uint8_t> buffer_;  // the survivors not yet written
  size_t buffered_ = 0;
  struct Burst {
    int64_t records_read;
    size_t count;
  };
  std::vector<Burst> bursts_;  // complete, in the buffer, not yet written
  int64_t read_ = 0;           // records read from the file
  int64_t written_ = 0;
  int64_t sync_started_ = 0;  // records before this one are on their way to the disk
  bool kept_any_ = false;
  ProgressState progress_;
  FileFailure failure_;
};

CompactionOutcome Compactor::run() {
  const DoorDir& dir = context_.dir;
  std::vector<uint8_t> first(plan_.record_size);
  if (!file_.open(dir, plan_.file, plan_.record_size, RecordFile::Mode::kRead)) {
    failed(file_.failure());
    return CompactionOutcome::kFailed;
  }
  const int64_t total = file_.count();
  if (total < 0 || (total >= 1 && !file_.read(0, first.data())) || !file_.close()) {
    failed(file_.failure());
    return CompactionOutcome::kFailed;
  }
  const int64_t bytes_before = dir.size_of(plan_.file);

  const int64_t needed = space_needed(total, plan_.record_size);
  if (!(needed < context_.free_at_start)) {
    tell_too_little_space(context_, plan_.file, file_.path(), "not compacted", needed,
                          plan_.no_space_message);
    return CompactionOutcome::kNoSpace;
  }
  const int64_t torn_before = bytes_before - total * static_cast<int64_t>(plan_.record_size);
  // New records go to the end of the file, so the first one is the oldest.
  const FileDue due =
      file_due(total, torn_before, plan_.flagged, total >= 1 && rule_.past_limit(first.data()));
  if (due == FileDue::kNoRecords) {
    context_.log_event(plan_.file + " left as it is: no records");
    return CompactionOutcome::kLeftAlone;
  }
  if (due == FileDue::kNotDue) {
    context_.log_event(
        plan_.file + " left as it is: " + count_of(total, "record", "records") + ", " +
        text_of_number(bytes_before) + " bytes; no deletion flag and the first record is within " +
        (plan_.age_limit.removes_by_age()
             ? "the age limit of " + text_of_number(plan_.age_limit.days) + " days"
             : std::string("no age limit")));
    return CompactionOutcome::kLeftAlone;
  }

  if (!copy() || !replace()) return CompactionOutcome::kFailed;
  // What stood behind the last whole record was not copied: the
  // replacement cut it, and the sysop hears of it.
  const int64_t torn = bytes_before - total * static_cast<int64_t>(plan_.record_size);
  if (torn > 0) {
    context_.notes.push_back(file_.path() + ": cut a torn last record of " + std::to_string(torn) +
                             " bytes");
  }
  context_.log_event(
      plan_.file + " compacted: " + count_of(read_, "record", "records") + " read, " +
      text_of_number(written_) + " kept, " + text_of_number(read_ - written_) + " removed; " +
      text_of_number(bytes_before) + " bytes before, " +
      (kept_any_ ? text_of_number(dir.size_of(plan_.file)) + " after"
                 : std::string("the file erased")) +
      (torn > 0 ? "; a torn tail of " + text_of_number(torn) + " bytes dropped" : std::string()));
  return CompactionOutcome::kProcessed;
}

void Compactor::burst_complete(int64_t records_read, size_t count) {
  bursts_.push_back({records_read, count});
}

bool Compactor::write_out() {
  if (buffered_ == 0) return true;
  if (!temp_.write_run(written_, static_cast<int64_t>(buffered_), buffer_.data())) {
    return failed(temp_.failure());
  }
  written_ += static_cast<int64_t>(buffered_);
  const int64_t unsynced = written_ - sync_started_;
  if (unsynced * static_cast<int64_t>(plan_.record_size) >= kSyncStepBytes) {
    temp_.start_sync(sync_started_, unsynced);
    sync_started_ = written_;
  }
  for (size_t i = 0; i < buffered_; ++i) {
    spinner_step(console_, progress_.bar_position, progress_.spinner_counter, plan_.spinner_period);
  }
  buffered_ = 0;
  for (const Burst& burst : bursts_) {
    if (context_.on_burst) context_.on_burst(burst.records_read, static_cast<int>(burst.count));
  }
  bursts_.clear();
  return true;
}

bool Compactor::copy() {
  const DoorDir& dir = context_.dir;
  if (!file_.open(dir, plan_.file, plan_.record_size, RecordFile::Mode::kRead)) {
    return failed(file_.failure());
  }
  if (!temp_.create(dir, plan_.temp_file, plan_.record_size)) return failed(temp_.failure());
  // Counted again for the bar: the door may have added ads since the
  // survey. The copy itself goes on to the end of the file, wherever that
  // is by then, so an ad added during the copy is not lost; the bar stops
  // at its last dot.
  const int64_t records = file_.count();
  if (records < 0) return failed(file_.failure());
  console_.move_to(plan_.title_at.x, plan_.title_at.y);
  console_.write(kPanelTitleColour + plan_.title);
  progress_start(console_, progress_, records);

  const size_t size = plan_.record_size;
  const size_t burst = plan_.buffer_records;
  const size_t run_records = std::max(burst, kReadRunBytes / size);
  const size_t write_records = burst * std::max<size_t>(1, kWriteRunBytes / (burst * size));
  input_.assign(run_records * size, 0);
  buffer_.assign(write_records * size, 0);
  for (int64_t n = 0;;) {
    const int64_t got = file_.read_run(n, static_cast<int64_t>(run_records), input_.data());
    if (got < 0) return failed(file_.failure());
    if (got == 0) break;  // the end, or a torn record there
    for (int64_t i = 0; i < got; ++i, ++n) {
      const uint8_t* record = input_.data() + static_cast<size_t>(i) * size;
      if (rule_.live(record)) {
        std::memcpy(buffer_.data() + buffered_ * size, record, size);
        ++buffered_;
        kept_any_ = true;
        if (buffered_ % burst == 0) burst_complete(n + 1, burst);
        if (buffered_ == write_records && !write_out()) return false;
      }
      progress_step(console_, progress_);
      spinner_step(console_, progress_.bar_position, progress_.spinner_counter,
                   plan_.spinner_period);
    }
    read_ = n;
  }
  if (buffered_ % burst != 0) burst_complete(read_, buffered_ % burst);
  if (!write_out()) return false;
  progress_finish(console_);
  return true;
}

bool Compactor::replace() {
  const DoorDir& dir = context_.dir;
  if (!file_.close()) return failed(file_.failure());
  // The copy must be on the disk before its name can stand for the file.
  if (!temp_.sync() || !temp_.close()) return failed(temp_.failure());
  FileFailure why;
  // The rename or erasure reaches the disk with the run's one sync of the
  // folder after its passes, before any flag is cleared on disk.
  const bool replaced = kept_any_ ? dir.rename_entry(plan_.temp_file, plan_.file, &why)
                                  : dir.erase(plan_.file, &why) && dir.erase(plan_.temp_file, &why);
  return replaced || failed(why);
}

}  // namespace

int64_t space_needed(int64_t records, size_t record_size) {
  // Room the copy needs besides the records themselves.
  constexpr int64_t kSpareBytes = 1024;
  return records * static_cast<int64_t>(record_size) + kSpareBytes;
}

void tell_too_little_space(PassContext& context, std::string_view file, const std::string& path,
                           std::string_view what, int64_t needed, std::string_view message) {
  std::string note = path + ": " + std::string(what) + ": too little disk space (more than " +
                     std::to_string(needed) + " bytes must be free, ";
  note += context.free_at_start < 0 ? "and the free space is unknown)"
                                    : std::to_string(context.free_at_start) + " were)";
  context.notes.push_back(note);
  UtilityConsole& console = context.console;
  console.write(kPanelWarningColour);
  console.move_to(kPanelMessage.x, kPanelMessage.y);
  console.write(message);
  console.report(message);
  console.delay_ms(5000);
  context.log_event(std::string(file) + " left as it is: not enough disk space (" +
                    text_of_number(needed) + " bytes needed, " +
                    text_of_number(context.free_at_start) + " free at the start)");
}

bool file_to_compact(const DoorDir& dir, std::string_view name, FileFailure* failure) {
  FileFailure why;
  if (dir.file_exists(name, &why)) return true;
  if (why.error.missing()) return false;
  return fail(failure, why);
}

void tell_not_compacted(PassContext& context, const FileFailure& why) {
  const std::string note = why.text() + ": not compacted";
  context.log_event(note);
  context.notes.push_back(note);
}

CompactionOutcome compact_file(PassContext& context, const CompactionPlan& plan,
                               FileFailure* failure) {
  Compactor compactor(context, plan);
  const CompactionOutcome outcome = compactor.run();
  if (outcome != CompactionOutcome::kFailed) return outcome;
  // The file itself would not be read: it stays as it was, and the other
  // files are still compacted.
  const FileFailure& why = compactor.failure();
  const FileStep step = why.step;
  if (why.path == context.dir.path_of(plan.file) &&
      (step == FileStep::kLook || step == FileStep::kOpen || step == FileStep::kSize ||
       step == FileStep::kRead || step == FileStep::kClose)) {
    tell_not_compacted(context, why);
    return CompactionOutcome::kUnreadable;
  }
  fail(failure, why);
  return outcome;
}

}  // namespace zobek
