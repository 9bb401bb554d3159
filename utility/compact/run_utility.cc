// SPDX-License-Identifier: GPL-2.0-or-later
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
#include "shared/text.h"
#include "utility/common/input_files.h"
#include "utility/common/utility_error.h"
#include "utility/compact/ansi_codes.h"
#include "utility/compact/compact_ads.h"
#include "utility/compact/compact_callers.h"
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
UtilityError run_passes(PassContext& context, const DayLimit& message_expiry_days,
                        const ExpiryDays& expiry_days, DeletionFlags& flags, int* error_ad,
                        FileFailure* failure) {
  UtilityError error = compact_messages(context, message_expiry_days, flags, failure);
  clear_panel(context.console);
  if (error == UtilityError::kNone) error = rebuild_names(context, flags, failure);
  clear_panel(context.console);
  // The callers' pass goes before the ad pass, whose one folder sync makes
  // its rename durable too.
  if (error == UtilityError::kNone) compact_callers(context, read_caller_keep_days(context.dir));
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
UtilityError read_input_files(const DoorDir& dir, DayLimit* message_expiry_days,
                              ExpiryDays* expiry_days,
                              DeletionFlags& flags, std::vector<std::string>* kept,
                              FileFailure* failure, std::vector<std::string>* notes,
                              EventLog& log) {
  UtilityError error = read_utility_config(dir, message_expiry_days, failure);
  if (error == UtilityError::kNone) {
    FileFailure repaired;
    if (!load_deletion_flags_file(dir, flags, failure, &repaired)) {
      error = UtilityError::kDeletionFlags;
    }
    if (repaired.failed()) {
      notes->push_back(repaired.text());
      log.event("DELTRK.DAT replaced: " + repaired.text());
    }
  }
  // The flags a door could not merge wait in its kept file: raised here,
  // the file erased once DELTRK.DAT holds the run's flags.
  if (error == UtilityError::kNone) {
    if (!raise_kept_flags(dir, &flags, kept, failure)) {
      error = UtilityError::kDeletionFlags;
    }
    for (const std::string& name : *kept) {
      log.event("the deletion flags kept in " + name + " raised");
    }
  }
  if (error == UtilityError::kNone) error = read_expiry_days(dir, expiry_days, failure);
  if (error == UtilityError::kNone) {
    for (const std::string& note : suspect_limit_notes(dir, *message_expiry_days, *expiry_days)) {
      notes->push_back(note);
      log.event(note);
    }
  }
  return error;
}

// The log's line for an error the panel shows: its number, its message and
// the failure's detail (the file, the step and the reason).
void log_error(EventLog& log, UtilityError error, int error_ad, const FileFailure& failure) {
  std::string text = "error " + text_of_number(static_cast<int>(error)) + ": " +
                     utility_error_message(error, error_ad).text;
  if (failure.failed()) text += " (" + failure.text() + ")";
  log.event(text);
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

// Why the directory could not be had, when the lock file was the cause.
FileFailure lock_failure(const DoorLock* lock, const FileFailure& opening) {
  return lock == nullptr ? opening : FileFailure{lock->path(), FileStep::kLock, lock->last_error()};
}

// Tells the sysop of an error: its line on standard error, and the log.
void tell_error(UtilityConsole& console, EventLog& log, UtilityError error, int error_ad,
                const FileFailure& failure) {
  log_error(log, error, error_ad, failure);
  show_error(console, error, error_ad);
  console.tell_sysop(utility_error_line(error, failure));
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
  FileFailure opening;
  const std::unique_ptr<DoorLock> lock = DoorLock::open(dir, &opening);
  const int64_t hold_asked_ms = platform.clock().now_ms();
  const DirectoryHold hold = hold_directory(platform, console, lock.get(), options.wait_seconds);
  log_hold(log, hold, platform.clock().now_ms() - hold_asked_ms, options.wait_seconds);
  if (hold != DirectoryHold::kHeld) {
    if (hold == DirectoryHold::kFailed) {
      const FileFailure failure = lock_failure(lock.get(), opening);
      if (failure.failed()) {
        log.event(failure.text());
        console.tell_sysop("zobekutl: " + failure.text());
      }
    }
    console.restore_terminal();
    return hold == DirectoryHold::kBusy ? kUtilityBusy : kUtilityNoLock;
  }

  // Measured once, before anything is written: every disk test of the run
  // compares against it.
  const int64_t free_at_start = platform.free_bytes(dir.root());
  // The directory is the run's alone now: what an interrupted run left
  // goes before anything else is read.
  std::vector<std::string> leftovers_kept;
  for (const std::string& line : remove_leftovers(dir, &leftovers_kept)) {
    log.event(line.substr(line.find(' ') + 1));
    console.tell_sysop(line);
  }
  for (const std::string& note : leftovers_kept) log.event(note);

  console.write(ansi::kReset);
  draw_splash(console);
  console.flush();

  int error_ad = 0;
  DayLimit message_expiry_days;
  ExpiryDays expiry_days{};
  DeletionFlags flags;
  FileFailure failure;
  std::vector<std::string> notes;
  std::vector<std::string> kept;
  UtilityError error = read_input_files(dir, &message_expiry_days, &expiry_days, flags, &kept,
                                        &failure, &notes, log);
  // The day of the run, read once the input files are read.
  PassContext context{dir, console, free_at_start, platform.clock().wall_time().date, {}};
  context.log = &log;
  context.notes = std::move(leftovers_kept);
  context.notes.insert(context.notes.end(), notes.begin(), notes.end());
  int status = kUtilityDone;
  if (error != UtilityError::kNone) {
    // Nothing has been changed: no pass and no closing message.
    tell_error(console, log, error, error_ad, failure);
    status = kUtilityFileError;
  } else {
    error = run_passes(context, message_expiry_days, expiry_days, flags, &error_ad, &failure);
    if (error != UtilityError::kNone) {
      tell_error(console, log, error, error_ad, failure);
      status = kUtilityFileError;
    } else {
      // DELTRK.DAT holds them now; a kept file not erased only raises its
      // flags once more at the next run.
      for (const std::string& name : kept) {
        FileFailure why;
        if (!dir.erase(name, &why) && !why.error.missing()) {
          context.notes.push_back(why.text());
          log.event(why.text());
        }
      }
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
  // What the sysop must look at although the run went on (the log has it
  // already, from the pass that met it): standard error, where cron mails
  // it.
  for (const std::string& note : context.notes) console.tell_sysop("zobekutl: " + note);
  if (status == kUtilityDone && !context.notes.empty()) status = kUtilityNotice;

  console.write(std::string(ansi::kReset) + ansi::kClearScreen);
  console.restore_terminal();
  return status;
}

}  // namespace zobek
