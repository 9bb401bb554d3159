// SPDX-License-Identifier: GPL-2.0-or-later
// The door's main program: the start-up chain, the menu and the close-down.
// The first failure of the chain sets the session's error number; every
// later step is skipped and the session ends on the error screen.
#include "door/frame/run_door.h"

#include <memory>
#include <string>
#include <vector>

#include "door/ads/ad_files.h"
#include "door/ads/news_notice.h"
#include "door/frame/closing_screens.h"
#include "door/frame/config_files.h"
#include "door/frame/door_command_line.h"
#include "door/frame/door_exit_status.h"
#include "door/frame/lock_waits.h"
#include "door/frame/main_menu.h"
#include "door/frame/session_events.h"
#include "door/frame/start_up.h"
#include "door/kit/kit.h"
#include "door/messages/message_files.h"
#include "door/session/door_session.h"
#include "door/session/main_screen.h"
#include "shared/caller_name.h"
#include "shared/deletion_flags_file.h"
#include "shared/door_lock.h"
#include "shared/file_failure.h"
#include "shared/records.h"
#include "shared/text.h"

namespace zobek {

namespace {

constexpr int32_t kMissingConfigPauseMs = 3000;
constexpr int32_t kClosingPauseMs = 5000;
constexpr const char* kBellOff = " 0";
// While the utility holds the directory the door looks again a few times,
// a second apart, before it sends the caller back: a short pass of the
// utility may end in that time.
constexpr int kSessionLockTries = 5;
constexpr int32_t kSessionLockRetryMs = 1000;

// Takes the session's shared lock, waiting briefly while the utility holds
// the directory.
LockResult take_session_lock(Kit& kit, DoorLock& lock) {
  LockResult result = lock.try_session(LockMode::kShared);
  for (int tries = 1; result == LockResult::kBusy && tries < kSessionLockTries; ++tries) {
    kit.delay_ms(kSessionLockRetryMs);
    result = lock.try_session(LockMode::kShared);
  }
  return result;
}

// Shown before the kit is started, on the local screen only: without the
// configuration there is no door to run.
void report_missing_config(Kit& kit) {
  kit.local_clear_screen();
  kit.local_goto_xy(28, 11);
  kit.local_display_line(std::string("ERROR ") + kConfigFile + " NOT FOUND");
  kit.local_goto_xy(23, 13);
  kit.local_display_line("THIS FILE MUST EXIST TO RUN THIS DOOR");
  kit.delay_ms(kMissingConfigPauseMs);
  kit.local_clear_screen();
}

// A damaged DELTRK.DAT the door replaced: the caller notices nothing, the
// sysop gets the line on standard error and in the log.
void report_repair(Platform& platform, DoorSession& s, const FileFailure& repaired) {
  if (!repaired.failed()) return;
  platform.diagnostic("zobek: " + repaired.text());
  s.log->event("DELTRK.DAT replaced: " + repaired.text());
}

// The start-up chain after the caller's settings are switched off; each
// step runs only while no error is set, and the one that fails leaves the
// failure's detail beside its error number.
void start_session(Platform& platform, DoorSession& s) {
  Kit& kit = s.kit;
  const DoorDir& dir = s.dir;
  FileFailure failure;
  s.error_number = read_config(dir, s.bbs_name, &failure);
  if (s.error_number == DoorError::kNone) s.error_number = check_files(dir, &failure);
  if (s.error_number == DoorError::kNone) {
    FileFailure repaired;
    s.error_number = load_deletion_flags(dir, s.deletion_flags, &failure, &repaired);
    s.loaded_deletion_flags = s.deletion_flags;
    report_repair(platform, s, repaired);
  }
  if (s.error_number == DoorError::kNone) {
    s.error_number = check_janitor_list(dir, kit.caller_name(), s.janitor_listed, &failure);
  }
  s.janitor_mode = s.janitor_listed && s.error_number == DoorError::kNone && offer_janitor(s);
  // After the offer: in janitor mode every name's messages count.
  if (s.error_number == DoorError::kNone) {
    s.error_number = find_waiting_messages(dir, kit.caller_name(), s.janitor_mode, s.name_position,
                                           s.messages_waiting, &failure);
  }
  if (s.error_number == DoorError::kNone) {
    s.error_number = read_categories(dir, s.categories, &failure);
  }
  if (s.error_number != DoorError::kNone) s.error_detail = failure.text();
}

// The deletion flags are saved and the closing screen is shown also when
// the caller is already gone.
void close_session(Platform& platform, DoorSession& s) {
  Kit& kit = s.kit;
  // A step given up because the session was ending while it waited for a
  // lock failed through no fault of its file: the session ends as after any
  // lost carrier, and the flags it raised are still saved.
  const auto forgive_given_up_wait = [&s] {
    if (s.dir.lock() != nullptr && s.dir.lock()->last_wait_gave_up()) {
      s.error_number = DoorError::kNone;
    }
  };
  forgive_given_up_wait();
  if (s.error_number == DoorError::kNone) {
    record_last_visit(s);
    forgive_given_up_wait();
  }
  if (s.error_number == DoorError::kNone) {
    FileFailure failure, repaired;
    s.error_number =
        save_deletion_flags(s.dir, s.loaded_deletion_flags, s.deletion_flags, &failure, &repaired);
    s.error_detail = failure.text();
    report_repair(platform, s, repaired);
    forgive_given_up_wait();
  }
  if (s.error_number != DoorError::kNone) {
    s.log->event(error_screen_text(s));
    show_error_screen(s, s.error_number);
  } else {
    kit.clear_screen();
    show_returning(s, 12);
    kit.delay_ms(kClosingPauseMs);
    kit.clear_screen();
  }
  kit.display_macros("@X0B");
}

int exit_status_of(Kit::StartupFailure why) {
  switch (why) {
    case Kit::StartupFailure::kUsage:
      return kDoorBadUsage;
    case Kit::StartupFailure::kKitConfig:
      return kDoorBadKitConfig;
    case Kit::StartupFailure::kDropFile:
      return kDoorNoDropFile;
    case Kit::StartupFailure::kCallerLine:
      return kDoorNoCallerLine;
    case Kit::StartupFailure::kNone:
      break;
  }
  return kDoorNoCallerLine;
}

}  // namespace

int run_door(Platform& platform, const DoorDir& door_dir, const std::vector<std::string>& args) {
  // Answered before the door directory is looked at, so that they work
  // anywhere and a line too short for a session is not reported as a
  // missing ZOBEK.CNF.
  switch (door_command(args)) {
    case DoorCommand::kVersion:
      platform.print(door_version_line() + "\n");
      return kDoorDone;
    case DoorCommand::kHelp:
      for (const std::string& line : door_usage_lines()) platform.print(line + "\n");
      return kDoorDone;
    case DoorCommand::kBadUsage:
      for (const std::string& line : door_usage_lines()) platform.diagnostic(line);
      return kDoorBadUsage;
    case DoorCommand::kSession:
      break;
  }

  Kit kit(platform, door_dir, args);
  FileFailure config;
  if (!door_dir.file_exists(kConfigFile, &config)) {
    report_missing_config(kit);
    // The screen says "not found" whatever stands in the way; the sysop's
    // line says what it is (a file that is there but cannot be written, a
    // folder that cannot be read).
    platform.diagnostic("zobek: the door cannot start: " + config.text());
    return kDoorNoDoorDir;
  }
  const bool started = kit.kit_startup();
  // Known once the kit configuration has been read, with the node and the
  // caller of the drop file.
  const std::unique_ptr<EventLog> log = open_session_log(platform, door_dir, kit);
  if (!started) {
    log->event("the door did not start: " + kit.startup_failure());
    return exit_status_of(kit.startup_failure_kind());
  }
  kit.set_door_name("ZOBEK");
  if (kit.caller_name().size() > kMaxStoredName) {
    // Cut to fit, the name could be another caller's: his ads and his mail
    // would be this caller's. The door is not entered.
    const std::string why = "the caller's name has " + text_of_number(kit.caller_name().size()) +
                            " characters, more than the " + text_of_number(kMaxStoredName) +
                            " the door stores";
    log->event("caller sent back: " + why);
    show_unavailable(kit, Unavailable::kNameTooLong);
    kit.kit_shutdown(false);
    platform.diagnostic("zobek: the door was not entered: " + why);
    return kDoorDone;
  }

  // Held from here to the end of the program, before any file is read, so
  // that the utility never works under this session. Opened once: closing
  // any descriptor of the lock file would drop the process's locks.
  FileFailure lock_failure;
  const std::unique_ptr<DoorLock> lock = DoorLock::open(door_dir, &lock_failure);
  const LockResult locked = lock == nullptr ? LockResult::kFailed : take_session_lock(kit, *lock);
  if (locked != LockResult::kTaken) {
    if (locked == LockResult::kFailed && lock != nullptr) {
      lock_failure = FileFailure{lock->path(), FileStep::kLock, lock->last_error()};
    }
    log->event(locked == LockResult::kBusy
                   ? "caller sent back: ZOBEKUTL holds the door (\"being tidied up\" shown)"
                   : std::string("caller sent back: ") + kLockFile +
                         " cannot be locked: " + lock_failure.text());
    show_unavailable(kit,
                     locked == LockResult::kBusy ? Unavailable::kTidyingUp : Unavailable::kNoLock);
    kit.kit_shutdown(false);
    if (locked == LockResult::kBusy) return kDoorDone;
    platform.diagnostic(std::string(kLockFile) + " cannot be locked in " + door_dir.root() +
                        ": the door was not entered: " + lock_failure.text());
    return kDoorNoDoorDir;
  }
  // What a crash left: the flags' temp files of door processes that are
  // gone. Nothing depends on their removal, so a failure is no error.
  std::vector<std::string> removed;
  remove_dead_merge_files(door_dir, &removed);

  const DoorDir dir = door_dir.with_lock(lock.get());
  DoorSession s(kit, dir);
  s.log = log.get();
  lock->set_waits(door_lock_waits(s, platform, LockWaitPhase::kSession));

  kit.detect_ansi();
  log->event(session_start_text(kit));
  if (!kit.caller_has_ansi()) {
    log->event("session end: no ANSI");
    kit.display_macros("YOU MUST HAVE ANSI TO PROCEED.... SORRY!! ");
    kit.delay_ms(kClosingPauseMs);
    kit.kit_shutdown(false);
    return kDoorDone;
  }

  // Off for the session, so that no text of the door rings the caller's
  // bell; PCBoard gets the caller's own settings back at the end.
  SessionRecord& record = kit.session_record();
  s.saved_caller_alarm = record.caller_alarm();
  s.saved_page_bell = record.page_bell();
  record.set_caller_alarm(kBellOff);
  record.set_page_bell(kBellOff);

  start_session(platform, s);
  if (s.error_number == DoorError::kNone) show_news(s);
  MenuEnd end = MenuEnd::kOther;
  if (s.error_number == DoorError::kNone) end = main_menu(s);
  lock->set_waits(door_lock_waits(s, platform, LockWaitPhase::kCloseDown));
  close_session(platform, s);
  log->event(session_end_text(s, end));

  record.set_caller_alarm(s.saved_caller_alarm);
  record.set_page_bell(s.saved_page_bell);
  kit.kit_shutdown(false);
  // After the close-down, so that in LOCAL mode the line comes below the
  // terminal given back rather than over the door's screen. The log has
  // the same detail in its error screen's line.
  if (s.error_number != DoorError::kNone) platform.diagnostic(door_error_line(s));
  return kDoorDone;
}

}  // namespace zobek
