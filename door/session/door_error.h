// SPDX-License-Identifier: GPL-2.0-or-later
// The door's error numbers. The first file error of a session ends it: the
// number travels back to the main program as a value, and the closing
// screen shows the message that belongs to it. The numbers are those the
// sysop sees and reads about in the docs; they never change.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace zobek {

enum class DoorError : uint8_t {
  kNone = 0,
  kConfig = 1,           // ZOBEK.CNF
  kPeople = 2,           // PEOPLE.FIL
  kAdFile = 3,           // ADnn.dat, with the session's error_category
  kCategory = 4,         // CATEGORY.DAT
  kMessageFile = 5,      // MESS.DAT
  kMessageNameFile = 6,  // MESSNAME.DAT
  kMainScreen = 7,       // ADM.SCR
  kViewCard = 8,         // ADCRDV.SCR
  kMessageCard = 9,      // ADCRDM.SCR
  kAdCard = 10,          // ADCRD.SCR
  kInstructions = 11,    // INST.SCR
  kDeletionFlags = 12,   // DELTRK.DAT
  kCallerFile = 13,      // CALLERS.DAT
};

inline constexpr uint8_t kLastDoorError = 13;

// The error screen's line for an error: its column on the row and its text
// with colour codes. Error 3 has no fixed text ("" here): the screen builds
// it with the category's number. kNone and unknown numbers give {0, ""}.
struct DoorErrorMessage {
  int x;
  std::string_view text;
};
DoorErrorMessage door_error_message(DoorError e);

// The file an error stands for, as its screen names it ("MESS.DAT",
// "ADM.SCR"); for error 3 the category's ad file ("AD05.dat"), or
// "ADnn.dat" when the category is none of 1..20. "" for kNone and unknown
// numbers.
std::string door_error_file(DoorError e, int category = 0);

// For test failures: "DoorError 5".
std::ostream& operator<<(std::ostream& os, DoorError e);

}  // namespace zobek
