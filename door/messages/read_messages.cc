// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/messages/read_messages.h"

#include <string>

#include "door/messages/leave_message.h"
#include "door/messages/message_card_layout.h"
#include "door/messages/message_files.h"
#include "door/session/main_screen.h"
#include "door/session/prompt_keys.h"
#include "shared/text.h"

namespace zobek {

namespace {

// Ten silent waits in a row (five minutes) at a message end the reader.
constexpr int kReaderWaits = 10;

void show_locating(Kit& kit) {
  kit.goto_xy(kMessageHeader.x, kMessageHeader.y);
  kit.display_macros(kLocatingText);
}

void blank_text(Kit& kit, const MessagePlace& place, const std::string& text) {
  show_blanks(kit, place.x, place.y, static_cast<int>(text.size()));
}

// The message with its header and the prompt that says whether C leads on.
void show_with_prompt(Kit& kit, const MessageRecord& message, bool more) {
  kit.goto_xy(kMessageHeader.x, kMessageHeader.y);
  kit.display_macros(kMessageHeaderText);
  show_message(kit, message);
  show_prompt(kit, more ? kReaderPrompt : kReaderLastPrompt);
}

// A reply goes to the message's sender about the same ad.
AdRecord reply_ad(const MessageRecord& message) {
  AdRecord ad;
  ad.seller = message.sender;
  ad.title = message.title;
  ad.price = message.price;
  return ad;
}

// How the reader leaves the shown message: to the next one, out of the
// reader, or thrown out with the session (the message then counts as not
// read); and whether the caller kept it unread with K.
struct Leaving {
  enum How { kNext, kQuit, kGone };
  How how = kGone;
  bool kept = false;
};

// Waits at the shown message until Q, C (only while a following message
// exists), K, five silent minutes or a reply that ended badly. K keeps the
// message and goes on as C, or as Q at the last message.
Leaving answer_message(DoorSession& s, const MessageRecord& current, bool more) {
  Kit& kit = s.kit;
  drop_type_ahead(kit);
  int idle_count = 1;
  while (!kit.session_over() && !s.input_timed_out) {
    const KeyWait wait = next_key(kit, idle_count, kReaderWaits);
    if (wait.kind == KeyWait::kOver) break;
    if (wait.kind != KeyWait::kKey) return {Leaving::kQuit, false};
    const uint8_t key = upper_case_char(wait.key);
    if (key == 'Q') return {Leaving::kQuit, false};
    if (key == 'C' && more) return {Leaving::kNext, false};
    if (key == 'K') return {more ? Leaving::kNext : Leaving::kQuit, true};
    if (key == 'L') {
      leave_message(s, reply_ad(current), MessageEvent::kAnswered);
      if (s.error_number != DoorError::kNone || s.input_timed_out) break;
      kit.display_file(kMessageReaderScreen);
      show_with_prompt(kit, current, more);
    }
  }
  if (kit.session_over()) return {Leaving::kGone, false};
  return {Leaving::kQuit, false};
}

}  // namespace

void show_message(Kit& kit, const MessageRecord& message) {
  draw_message_fields(kit, message);
  for (int i = 1; i <= kTextLineCount; ++i) {
    const std::string& line = message.lines[static_cast<size_t>(i - 1)];
    if (!line.empty()) draw_message_line(kit, line, i);
  }
}

void erase_message(Kit& kit, const MessageRecord& message) {
  blank_text(kit, kMessageSender, message.sender);
  blank_text(kit, kMessageRecipient, message.recipient);
  blank_text(kit, kMessageTitle, message.title);
  show_blanks(kit, kMessageDate.x, kMessageDate.y, kMessageDate.width);
  blank_text(kit, kMessagePrice, message.price);
  blank_text(kit, kMessagePhone, message.phone);
  for (int i = 1; i <= kTextLineCount; ++i) {
    const std::string& line = message.lines[static_cast<size_t>(i - 1)];
    if (!line.empty()) {
      show_blanks(kit, kMessageLines.x, kMessageLines.first_row + i - 1,
                  static_cast<int>(line.size()));
    }
  }
}

void read_messages(DoorSession& s) {
  Kit& kit = s.kit;
  const std::string caller = kit.caller_name();
  s.error_number = DoorError::kNone;
  int32_t position = -1;
  kit.display_file(kMessageReaderScreen);
  show_locating(kit);

  MessageRecord current;
  bool found = false;
  FileFailure failure;
  s.error_number =
      next_message(s.data_files(), caller, s.janitor_mode, current, position, found, &failure);
  s.error_detail = failure.text();
  if (!found || s.error_number != DoorError::kNone) {
    // The name entry promised mail that is not there (or MESS.DAT failed):
    // the entry goes, also for the janitor, so that the marker stops lying.
    FileFailure clearing;
    const DoorError cleared =
        clear_message_name(s.data_files(), caller, s.name_position, &clearing);
    if (s.error_number == DoorError::kNone) {
      s.error_number = cleared;
      s.error_detail = clearing.text();
    }
    s.messages_waiting = false;
  } else {
    bool more = true;
    bool first = true;
    bool quit = false;
    bool kept_any = false;
    MessageRecord previous;
    s.input_timed_out = false;
    while (more && !quit && !s.input_timed_out && s.error_number == DoorError::kNone &&
           !kit.session_over()) {
      MessageRecord following;
      bool next_found = false;
      s.error_number = next_message(s.data_files(), caller, s.janitor_mode, following, position,
                                    next_found, &failure);
      s.error_detail = failure.text();
      if (!next_found) more = false;
      if (kit.session_over() || s.error_number != DoorError::kNone) break;
      if (!first) erase_message(kit, previous);
      first = false;
      show_with_prompt(kit, current, more);
      const Leaving leaving = answer_message(s, current, more);
      // Thrown out (carrier, time) or stopped by a failed reply: not read.
      if (leaving.how == Leaving::kGone || s.error_number != DoorError::kNone) break;
      if (!s.janitor_mode && !leaving.kept) {
        // Read once the caller has done with it.
        current.deleted = 1;
        s.deletion_flags[kMessFlag] = 1;
        s.error_number = store_message(s.data_files(), current, &failure);
        s.error_detail = failure.text();
        if (s.error_number != DoorError::kNone) break;
      }
      kept_any = kept_any || leaving.kept;
      log_message_read(s, current, leaving.kept);
      if (leaving.how == Leaving::kQuit) {
        quit = true;
      } else {
        previous = current;
        current = following;
        show_locating(kit);
      }
    }
    // A kept message still waits: the entry and the menu's mark stay.
    if (quit && !more && s.error_number == DoorError::kNone && !s.janitor_mode && !kept_any) {
      s.error_number = clear_message_name(s.data_files(), caller, s.name_position, &failure);
      s.error_detail = failure.text();
      s.deletion_flags[kMessNameFlag] = 1;
      s.messages_waiting = false;
    }
  }
  if (!kit.session_over() && s.error_number == DoorError::kNone) draw_main_menu(s, true);
}

}  // namespace zobek
