// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/frame/session_events.h"

#include "shared/file_event_log.h"
#include "shared/text.h"

namespace zobek {

namespace {

std::string error_number_text(DoorError e) { return text_of_number(static_cast<int>(e)); }

}  // namespace

std::unique_ptr<EventLog> open_session_log(Platform& platform, const DoorDir& door_dir,
                                           const Kit& kit) {
  const std::string path = kit.log_path();
  // NullEventLog spares callers a null test: s.log can be used without asking whether logging is
  // on.
  if (path.empty()) return std::make_unique<NullEventLog>();
  const std::string node = kit.local_mode() ? "local" : text_of_number(kit.node());
  // A start that failed may leave no node number; the tag is then plain "zobek" rather than
  // "zobek/0".
  auto log = std::make_unique<FileEventLog>(
      platform, door_dir.fs(), path,
      kit.node() > 0 || kit.local_mode() ? "zobek/" + node : "zobek");
  log->set_caller(kit.caller_name());
  return log;
}

std::string session_start_text(const Kit& kit) {
  return "session start: drop file " + kit.drop_file_name() + ", line " + kit.line_kind() +
         ", ANSI " + (kit.caller_has_ansi() ? "yes" : "no") + ", charset " +
         (kit.caller_utf8() ? "utf8" : "cp437");
}

std::string session_end_text(const DoorSession& s, MenuEnd end) {
  std::string how;
  // An error outranks the kit's reason. close_session must run first, as it clears the error of a
  // given-up lock wait, which then reads as "carrier lost" or the like.
  if (s.error_number != DoorError::kNone) {
    how = "error " + error_number_text(s.error_number);
  } else {
    switch (s.kit.session_end()) {
      case Kit::SessionEnd::kCarrierLost:
        how = "carrier lost";
        break;
      case Kit::SessionEnd::kTimeLimit:
        how = "time limit";
        break;
      case Kit::SessionEnd::kKeyboardTimeout:
        how = "keyboard time-out";
        break;
      case Kit::SessionEnd::kNotOver:
        how = end == MenuEnd::kSilence ? "time-out" : "quit";
        break;
    }
  }
  return "session end: " + how;
}

std::string error_screen_text(const DoorSession& s) {
  std::string text = "error screen " + error_number_text(s.error_number) + " (" +
                     door_error_file(s.error_number, s.error_category);
  if (s.error_number == DoorError::kAdFile) text += ", category " + two_digits(s.error_category);
  text += ")";
  if (!s.error_detail.empty()) text += ": " + s.error_detail;
  return text;
}

}  // namespace zobek
