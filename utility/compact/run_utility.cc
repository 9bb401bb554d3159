#include "utility/compact/run_utility.h"

#include <cstdint>
#include <memory>
#include <string>

#include "shared/deletion_flags_file.h"
#include "shared/door_lock.h"
#include "shared/records.h"
#include "shared/text.h"
#include "utility/compact/ansi_codes.h"
#include "utility/compact/compact_ads.h"
#include "utility/compact/compact_messages.h"
#include "utility/compact/directory_lock.h"
#include "utility/compact/error_display.h"
#include "utility/common/input_files.h"
#include "utility/compact/panel_layout.h"
#include "utility/compact/pass_context.h"
#include "utility/compact/progress.h"
#include "utility/compact/rebuild_names.h"
#include "utility/compact/splash.h"
#include "utility/compact/utility_console.h"
#include "utility/common/utility_error.h"

namespace zobek {
namespace {

constexpr const char* kClosingMessage = "Processing Of Files Is Complete! .. Have A Nice Day!";

// The three passes in their order; a failing pass stops the chain, and the
// flags reach DELTRK.DAT only when all of them succeeded.
UtilityError run_passes(PassContext& context, int message_expiry_days,
                        const ExpiryDays& expiry_days, DeletionFlags& flags, int* error_ad) {
  UtilityError error = compact_messages(context, message_expiry_days, flags);
  clear_panel(context.console);
  if (error == UtilityError::kNone) error = rebuild_names(context, flags);
  clear_panel(context.console);
  if (error == UtilityError::kNone) error = compact_ads(context, expiry_days, flags, error_ad);
  if (error == UtilityError::kNone && !save_deletion_flags_file(context.dir, flags)) {
    error = UtilityError::kDeletionFlags;
  }
  return error;
}

// The input files in their order; the first that fails gives the error and
// the later ones are not read.
UtilityError read_input_files(const DoorDir& dir, int* message_expiry_days, ExpiryDays* expiry_days,
                              DeletionFlags& flags) {
  UtilityError error = read_utility_config(dir, message_expiry_days);
  if (error == UtilityError::kNone && !load_deletion_flags_file(dir, flags)) {
    error = UtilityError::kDeletionFlags;
  }
  if (error == UtilityError::kNone) error = read_expiry_days(dir, expiry_days);
  return error;
}

// The log's line for an error the panel shows: its number and message.
void log_error(EventLog& log, UtilityError error, int error_ad) {
  log.event("error " + text_of_number(static_cast<int>(error)) + ": " +
            utility_error_message(error, error_ad).text);
}

// The log's line for a hold on the door directory that was not had, or
// had only after a wait.
void log_hold(EventLog& log, DirectoryHold hold, int64_t waited_ms, int64_t wait_seconds) {
  switch (hold) {
    case DirectoryHold::kHeld:
      if (waited_ms > 0) {
        log.event("the door was free after " + text_of_number((waited_ms + 999) / 1000) +
                  " s of waiting");
      }
      break;
    case DirectoryHold::kBusy:
      log.event(wait_seconds == 0
                    ? std::string("the door is in use and --wait is 0: nothing was changed")
                    : "gave up waiting for the door after " + text_of_number(wait_seconds) +
                          " s (--wait): nothing was changed");
      break;
    case DirectoryHold::kFailed:
      log.event(std::string(kLockFile) + " cannot be created or locked: nothing was changed");
      break;
  }
}

}  // namespace

int run_utility(Platform& platform, const DoorDir& dir, const UtilityOptions& options) {
  NullEventLog no_log;
  return run_utility(platform, dir, options, no_log);
}

int run_utility(Platform& platform, const DoorDir& dir, const UtilityOptions& options,
                EventLog& log) {
  UtilityConsole console(platform);
  console.hide_cursor();
  // Held to the end of the run, before any data file is touched: no door
  // session may run while records move. Opened once: closing any
  // descriptor of the lock file would drop the process's locks.
  const std::unique_ptr<DoorLock> lock = DoorLock::open(dir);
  const int64_t hold_asked_ms = platform.clock().now_ms();
  const DirectoryHold hold = hold_directory(platform, console, lock.get(), options.wait_seconds);
  log_hold(log, hold, platform.clock().now_ms() - hold_asked_ms, options.wait_seconds);
  if (hold != DirectoryHold::kHeld) {
    console.restore_terminal();
    return hold == DirectoryHold::kBusy ? kUtilityBusy : kUtilityNoLock;
  }

  // Measured once, before anything is written: every disk test of the run
  // compares against it.
  const int64_t free_at_start = platform.free_bytes(dir.root());

  console.write(ansi::kReset);
  draw_splash(console);
  console.flush();

  int error_ad = 0;
  int message_expiry_days = 0;
  ExpiryDays expiry_days{};
  DeletionFlags flags;
  UtilityError error = read_input_files(dir, &message_expiry_days, &expiry_days, flags);

  if (error != UtilityError::kNone) {
    // Nothing has been changed: no pass and no closing message.
    log_error(log, error, error_ad);
    show_error(console, error, error_ad);
  } else {
    PassContext context{dir, console, free_at_start, platform.clock().wall_time().date, {}};
    context.log = &log;
    error = run_passes(context, message_expiry_days, expiry_days, flags, &error_ad);
    if (error != UtilityError::kNone) {
      log_error(log, error, error_ad);
      show_error(console, error, error_ad);
    }
    clear_panel(console);
    console.write(kPanelClosingColour);
    console.move_to(kPanelMessage.x, kPanelMessage.y);
    // Without a terminal the end of the run goes to the summary on standard
    // output (run_job), not to standard error, where cron would mail it
    // every night.
    console.write(kClosingMessage);
    console.delay_ms(8000);
  }

  console.write(std::string(ansi::kReset) + ansi::kClearScreen);
  console.restore_terminal();
  return kUtilityDone;
}

}  // namespace zobek
