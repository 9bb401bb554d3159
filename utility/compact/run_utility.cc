#include "utility/compact/run_utility.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shared/deletion_flags_file.h"
#include "shared/door_lock.h"
#include "shared/file_failure.h"
#include "shared/records.h"
#include "utility/common/input_files.h"
#include "utility/common/utility_error.h"
#include "utility/compact/ansi_codes.h"
#include "utility/compact/compact_ads.h"
#include "utility/compact/compact_messages.h"
#include "utility/compact/directory_lock.h"
#include "utility/compact/error_display.h"
#include "utility/compact/leftovers.h"
#include "utility/compact/panel_layout.h"
#include "utility/compact/pass_context.h"
#include "utility/compact/progress.h"
#include "utility/compact/rebuild_names.h"
#include "utility/compact/splash.h"
#include "utility/compact/utility_console.h"

namespace zobek {
namespace {

constexpr const char* kClosingMessage = "Processing Of Files Is Complete! .. Have A Nice Day!";

// The three passes in their order; a failing pass stops the chain, and the
// flags reach DELTRK.DAT only when all of them succeeded.
UtilityError run_passes(PassContext& context, int message_expiry_days,
                        const ExpiryDays& expiry_days, DeletionFlags& flags, int* error_ad,
                        FileFailure* failure) {
  UtilityError error = compact_messages(context, message_expiry_days, flags, failure);
  clear_panel(context.console);
  if (error == UtilityError::kNone) error = rebuild_names(context, flags, failure);
  clear_panel(context.console);
  if (error == UtilityError::kNone) {
    error = compact_ads(context, expiry_days, flags, error_ad, failure);
  }
  if (error == UtilityError::kNone && !save_deletion_flags_file(context.dir, flags, failure)) {
    error = UtilityError::kDeletionFlags;
  }
  return error;
}

// The input files in their order; the first that fails gives the error and
// the later ones are not read. A damaged DELTRK.DAT is replaced, and noted.
UtilityError read_input_files(const DoorDir& dir, int* message_expiry_days, ExpiryDays* expiry_days,
                              DeletionFlags& flags, FileFailure* failure,
                              std::vector<std::string>* notes) {
  UtilityError error = read_utility_config(dir, message_expiry_days, failure);
  if (error == UtilityError::kNone) {
    FileFailure repaired;
    if (!load_deletion_flags_file(dir, flags, failure, &repaired)) {
      error = UtilityError::kDeletionFlags;
    }
    // The sysop's log takes this note too, once there is one.
    if (repaired.failed()) notes->push_back(repaired.text());
  }
  if (error == UtilityError::kNone) error = read_expiry_days(dir, expiry_days, failure);
  return error;
}

// Says why the directory could not be had, when the lock file was the cause.
void tell_lock_failure(UtilityConsole& console, const DoorDir& dir, const DoorLock* lock,
                       const FileFailure& opening) {
  const FileFailure failure =
      lock == nullptr ? opening : FileFailure{lock->path(), FileStep::kLock, lock->last_error()};
  console.tell_sysop("zobekutl: " + (failure.failed() ? failure.text() : dir.root()));
}

}  // namespace

int run_utility(Platform& platform, const DoorDir& dir, const UtilityOptions& options) {
  UtilityConsole console(platform);
  console.hide_cursor();
  // Held to the end of the run, before any data file is touched: no door
  // session may run while records move. Opened once: closing any
  // descriptor of the lock file would drop the process's locks.
  FileFailure opening;
  const std::unique_ptr<DoorLock> lock = DoorLock::open(dir, &opening);
  const DirectoryHold hold = hold_directory(platform, console, lock.get(), options.wait_seconds);
  if (hold != DirectoryHold::kHeld) {
    if (hold == DirectoryHold::kFailed) tell_lock_failure(console, dir, lock.get(), opening);
    console.restore_terminal();
    return hold == DirectoryHold::kBusy ? kUtilityBusy : kUtilityNoLock;
  }

  // Measured once, before anything is written: every disk test of the run
  // compares against it.
  const int64_t free_at_start = platform.free_bytes(dir.root());
  // The directory is the run's alone now: what an interrupted run left
  // goes before anything else is read.
  for (const std::string& line : remove_leftovers(dir)) console.tell_sysop(line);

  console.write(ansi::kReset);
  draw_splash(console);
  console.flush();

  int error_ad = 0;
  int message_expiry_days = 0;
  ExpiryDays expiry_days{};
  DeletionFlags flags;
  FileFailure failure;
  std::vector<std::string> notes;
  UtilityError error =
      read_input_files(dir, &message_expiry_days, &expiry_days, flags, &failure, &notes);
  // The day of the run, read once the input files are read.
  PassContext context{dir, console, free_at_start, platform.clock().wall_time().date, {}};
  context.notes = std::move(notes);
  int status = kUtilityDone;
  if (error != UtilityError::kNone) {
    // Nothing has been changed: no pass and no closing message.
    show_error(console, error, error_ad);
    console.tell_sysop(utility_error_line(error, failure));
    status = kUtilityBadInput;
  } else {
    error = run_passes(context, message_expiry_days, expiry_days, flags, &error_ad, &failure);
    if (error != UtilityError::kNone) {
      show_error(console, error, error_ad);
      console.tell_sysop(utility_error_line(error, failure));
      status = kUtilityPassFailed;
    }
    clear_panel(console);
    console.write(kPanelClosingColour);
    console.move_to(kPanelMessage.x, kPanelMessage.y);
    console.write(kClosingMessage);
    console.report(kClosingMessage);
    console.delay_ms(8000);
  }
  for (const std::string& note : context.notes) console.tell_sysop("zobekutl: " + note);
  if (status == kUtilityDone && !context.notes.empty()) status = kUtilityNotice;

  console.write(std::string(ansi::kReset) + ansi::kClearScreen);
  console.restore_terminal();
  return status;
}

}  // namespace zobek
