// SPDX-License-Identifier: GPL-2.0-or-later
// The message cards the messages tests put into the door directory, and
// the fixture files of waiting mail.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "shared/records.h"
#include "tests/harness/door_fixture.h"
#include "tests/harness/record_bytes.h"

namespace zobek::test {

inline std::string dots(size_t n) { return std::string(n, '.'); }
inline std::string blanks(size_t n) { return std::string(n, ' '); }

inline std::string at(int x, int y) {
  return "\x1b[" + std::to_string(y) + ";" + std::to_string(x) + "f";
}

// The card labels both screens share; no line feeds, so the kit never
// pages them.
inline std::string message_labels() {
  return "\x1b[2J@X07" + at(10, 9) + "From  :" + at(10, 10) + "To    :" + at(10, 11) +
         "Ad    :" + at(10, 12) + "Price :" + at(39, 11) + "Date :" + at(38, 12) + "Phone :";
}

// ADCRDM.SCR: "MESSAGE CARD" on row 1, dots for the phone and the lines.
inline std::string test_message_card() {
  std::string card = message_labels() + at(1, 1) + "MESSAGE CARD" + at(46, 12) + dots(14);
  for (int y = 15; y <= 20; ++y) card += at(8, y) + dots(60);
  return card;
}

// ADCRDVM.SCR: "MESSAGE READER" on row 1, the places left blank.
inline std::string test_reader_screen() { return message_labels() + at(1, 1) + "MESSAGE READER"; }

// A text row of the card: the text, then dots to 60.
inline std::string row_text(const std::string& text) { return text + dots(60 - text.size()); }

inline MessageRecord mail(const std::string& recipient, const std::string& sender,
                          const std::string& title, std::vector<std::string> lines,
                          uint8_t deleted = 0) {
  MessageRecord m;
  m.recipient = recipient;
  m.sender = sender;
  m.date = "20261130";
  m.title = title;
  m.price = "25";
  m.phone = "555-0101";
  for (size_t i = 0; i < lines.size() && i < kMsgLines; ++i) m.lines[i] = lines[i];
  m.deleted = deleted;
  return m;
}

// Both message cards, MESS.DAT with the messages, MESSNAME.DAT with a
// live entry for each name and DELTRK.DAT with every flag down (a missing
// one is created with every flag up).
inline void write_mail(DoorRun& run, const std::vector<MessageRecord>& messages,
                       const std::vector<std::string>& names) {
  run.door.write("ADCRDM.SCR", test_message_card());
  run.door.write("ADCRDVM.SCR", test_reader_screen());
  std::string mess;
  for (const MessageRecord& m : messages) mess += stored(m);
  run.door.write("MESS.DAT", mess);
  std::string index;
  for (const std::string& n : names) index += name_entry(n);
  run.door.write("MESSNAME.DAT", index);
  run.door.write("DELTRK.DAT", std::string(kDeletionFlagsSize, '\0'));
}

// The records of MESS.DAT as they are on disk.
inline std::vector<MessageRecord> stored_messages(const DoorRun& run) {
  return messages_in(run.door.read("MESS.DAT"));
}

}  // namespace zobek::test
