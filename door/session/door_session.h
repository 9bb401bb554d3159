// SPDX-License-Identifier: GPL-2.0-or-later
// The session-wide values of the door, created zeroed when the program starts
// and kept until it ends. Every feature receives the session; through it it
// reaches the kit and the door's directory, and nothing else.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "door/kit/kit.h"
#include "door/session/door_error.h"
#include "shared/caller_file.h"
#include "shared/door_dir.h"
#include "shared/event_log.h"
#include "shared/records.h"

namespace zobek {

struct Category {
  std::string name;             // at most 33 characters; empty: not offered
  std::string colour = "@X0F";  // at most 4 characters, shown with display_macros
  int expiry_days = 0;          // the compaction's day limit, 0: never by age
};

// Index 1..20 (entry 0 unused).
struct CategoryTable {
  std::array<Category, kCategoryCount + 1> entries{};
  Category& operator[](int n) { return entries[static_cast<size_t>(n)]; }
  const Category& operator[](int n) const { return entries[static_cast<size_t>(n)]; }
};

struct DoorSession {
  DoorSession(Kit& k, const DoorDir& d) : kit(k), dir(d) {}

  Kit& kit;
  const DoorDir& dir;

  // The door's directory for an operation on a data file. What the door
  // has sent goes to the caller first: the file may take long (a large
  // category, a lock another node holds), and meanwhile the caller sees
  // "SEARCHING!", the lit category number, the prompt he answered.
  const DoorDir& data_files() {
    kit.flush_output();
    return dir;
  }

  std::string bbs_name;                       // at most 80 characters, from ZOBEK.CNF
  DoorError error_number = DoorError::kNone;  // the first file error of the session
  int16_t error_category = 0;                 // category of an error 3
  // For the sysop, beside error_number: the file's path, the step that
  // failed and the system's reason; empty when nothing more is known.
  std::string error_detail;
  bool messages_waiting = false;
  bool janitor_mode = false;
  bool janitor_listed = false;
  CategoryTable categories;
  std::string saved_caller_alarm;
  std::string saved_page_bell;
  int32_t name_position = -1;
  DeletionFlags deletion_flags;
  // The flags as loaded at start-up: at the end only those raised since
  // then are written, so a session never clears a flag.
  DeletionFlags loaded_deletion_flags;
  // Set by field_input when the caller let the input time out; every flow
  // that reads input tests it with session_over.
  bool input_timed_out = false;
  // What the door remembers of the caller between calls (CALLERS.DAT),
  // read at start-up; the last visit is recorded when the session ends.
  CallerRecord caller;
  bool caller_read = false;

  // The sysop's log: run_door points it at the session's log; a session
  // made without one (a test of one feature) logs nothing. The features
  // hand it one line per thing that happened (session_log.h).
  NullEventLog no_log;
  EventLog* log = &no_log;
};

}  // namespace zobek
