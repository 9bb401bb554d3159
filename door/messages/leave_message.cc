// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/messages/leave_message.h"

#include <string>

#include "door/messages/message_card_layout.h"
#include "door/messages/message_files.h"
#include "door/session/field_input.h"
#include "door/session/line_editor.h"
#include "door/session/prompt_keys.h"
#include "door/session/stored_notice.h"
#include "shared/civil_date.h"
#include "shared/text.h"

namespace zobek {

namespace {

// The record's lines are handed straight to the line editor, so both must agree on their number
// and width.
static_assert(kMsgLines == static_cast<size_t>(kTextLineCount) &&
              kMsgLineWidth == static_cast<size_t>(kTextLineWidth));

MessageRecord new_message(DoorSession& s, const AdRecord& ad) {
  MessageRecord m;
  m.recipient = ad.seller.substr(0, kMsgRecipientWidth);
  m.sender = s.kit.caller_name().substr(0, kMsgSenderWidth);
  m.date = stored_date(s.kit.wall_time().date);
  m.title = ad.title.substr(0, kMsgTitleWidth);
  m.price = ad.price.substr(0, kMsgPriceWidth);
  m.deleted = 0;
  m.record_no = -1;  // appended by store_message
  return m;
}

// The phone typed behind its present text at 46, 12.
void edit_phone(DoorSession& s, MessageRecord& m) {
  if (s.kit.session_over()) return;
  // Typing goes on after the present text: with 8 characters there the cursor starts at column 46
  // + 8 = 54.
  s.kit.goto_xy(kMessagePhone.x + static_cast<int>(m.phone.size()), kMessagePhone.y);
  s.kit.display_macros(kMessagePhone.colour);
  FieldOptions options;
  options.colour = kMessagePhone.colour;
  options.max_length = kMessagePhone.width;
  options.max_waits = kPromptWaits;
  field_input(s, m.phone, options);
  if (m.phone.size() > kMsgPhoneWidth) m.phone.resize(kMsgPhoneWidth);
}

bool stopped(const DoorSession& s) { return s.input_timed_out || s.kit.session_over(); }

}  // namespace

void leave_message(DoorSession& s, const AdRecord& ad, MessageEvent kind) {
  Kit& kit = s.kit;
  MessageRecord m = new_message(s, ad);
  kit.display_file(kMessageCardScreen);
  draw_message_fields(kit, m);
  drop_type_ahead(kit);
  // Cleared first, or stopped() would take the silence of an earlier input for this one.
  s.input_timed_out = false;

  edit_phone(s, m);
  // Silence at the phone skips the lines but still leads to the save prompt, which clears the flag
  // and waits anew.
  if (!stopped(s)) {
    kit.goto_xy(kMessageLines.x, kMessageLines.first_row - 1);
    kit.display_macros(kMessageLines.colour);
    show_prompt(kit, kLinesHint);
    edit_text_lines(s, m.lines, TextLinesMode::kNewText, kMessageLines);
    blank_prompt(kit, kLinesHint);
  }
  confirm_message(s, m, kind);
}

void confirm_message(DoorSession& s, MessageRecord& message, MessageEvent kind) {
  Kit& kit = s.kit;
  drop_type_ahead(kit);
  s.error_number = DoorError::kNone;
  show_prompt(kit, kSaveEditAbort);
  s.input_timed_out = false;
  uint8_t answer = 0;
  while (answer == 0) {
    answer = wait_for_answer(kit, "SEA");
    if (answer == 0) {
      // Silence stores nothing; so does the end of the session.
      if (!kit.session_over()) s.input_timed_out = true;
      return;
    }
    if (answer == 'E') {
      blank_prompt(kit, kSaveEditAbort);
      edit_message(s, message);
      if (kit.session_over()) return;
      // The answer is still open: the editing's silence does not count.
      s.input_timed_out = false;
      show_prompt(kit, kSaveEditAbort);
      answer = 0;
    }
  }
  if (answer != 'S') return;
  FileFailure failure;
  s.error_number = store_message(s.data_files(), message, &failure);
  s.error_detail = failure.text();
  if (s.error_number != DoorError::kNone) return;
  log_message_stored(s, message, kind);
  show_stored_notice(kit, kMessagePromptRow, kSaveEditAbort.x, kSaveEditAbort.width,
                     "Your message to ", message.recipient, " is sent.");
}

void edit_message(DoorSession& s, MessageRecord& message) {
  Kit& kit = s.kit;
  drop_type_ahead(kit);
  s.input_timed_out = false;
  edit_phone(s, message);
  if (stopped(s)) {
    blank_prompt(kit, kLinesHint);
    return;
  }
  const bool asked = !message.lines[0].empty();
  if (asked) {
    // N erases the text: no key typed before the question answers it.
    drop_type_ahead(kit);
    show_prompt(kit, kNewEditSkip);
    uint8_t choice = wait_for_answer(kit, "NES");
    // Silence counts as E; the end of the session asks nothing more.
    if (choice == 0 && kit.session_over()) return;
    if (choice == 0) choice = 'E';
    if (choice == 'S') {
      blank_prompt(kit, kNewEditSkip);
      return;
    }
    if (choice == 'N') {
      for (int i = 1; i <= kTextLineCount && !message.lines[static_cast<size_t>(i - 1)].empty();
           ++i) {
        std::string& line = message.lines[static_cast<size_t>(i - 1)];
        kit.goto_xy(kMessageLines.x, kMessageLines.first_row + i - 1);
        kit.display_macros(white_dots(line.size()));
        line.clear();
      }
    }
    show_prompt(kit, kEditLinesHint);
  }
  edit_text_lines(s, message.lines, TextLinesMode::kExistingText, kMessageLines);
  // The hint is blanked over its whole width, which is that of the question
  // it replaced.
  blank_prompt(kit, asked ? kEditLinesHint : kLinesHint);
}

}  // namespace zobek
