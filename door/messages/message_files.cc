// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/messages/message_files.h"

#include <string>
#include <utility>

#include "shared/caller_name.h"
#include "shared/door_lock.h"
#include "shared/message_name_index.h"
#include "shared/record_file.h"
#include "shared/record_store.h"
#include "shared/text_field.h"

namespace zobek {

namespace {

// The first record number at which to read from position (-1: the start);
// -1 when the file cannot be positioned there. The end of the file itself
// is a valid place: nothing more is read.
int64_t start_record(int32_t position, int64_t records) {
  const int64_t n = position == -1 ? 0 : position;
  if (records < 0 || n < 0 || n > records) return -1;
  return n;
}

// Looks for a waiting entry; false on any failure of the file.
bool scan_names(const DoorDir& dir, const std::string& caller_name, bool janitor_mode,
                int32_t& name_position, bool& waiting, FileFailure* failure) {
  int64_t found = -1;
  const auto for_caller = [&](const NameBytes& bytes) {
    return janitor_mode || same_caller(decode_name(bytes.data()).name, caller_name);
  };
  if (!find_live_name_entry(dir, RecordFile::Mode::kRead, for_caller, &found, failure)) {
    return false;
  }
  if (found >= 0) {
    waiting = true;
    name_position = static_cast<int32_t>(found);
  }
  return true;
}

// Writes the stored form of the message; false on any failure.
bool write_message(const DoorDir& dir, const MessageRecord& message, FileFailure* failure) {
  const MessageBytes bytes = encode_message(message, /*pad=*/true);
  return store_record(dir, kMessageFile, kMessageRecordSize, message.record_no, bytes.data(), -1,
                      failure);
}

// Finds the next waiting message from position; false on any failure.
bool scan_messages(const DoorDir& dir, const std::string& caller_name, bool janitor_mode,
                   MessageRecord& message, int32_t& position, bool& found, FileFailure* failure) {
  RecordFile file;
  if (!file.open(dir, kMessageFile, kMessageRecordSize, RecordFile::Mode::kRead)) {
    return fail(failure, file.failure());
  }
  const int64_t records = file.count();
  int64_t n = start_record(position, records);
  if (n < 0) {
    if (records < 0) {
      fail(failure, file.failure());
    } else {
      fail(failure, file.path(), FileStep::kRead,
           IoError(0, "no message " + std::to_string(position) + ": the file holds " +
                          std::to_string(records)));
    }
    file.close();
    return false;
  }
  MessageBytes bytes;
  for (; n < records; ++n) {
    if (!file.read(n, bytes.data())) {
      fail(failure, file.failure());
      file.close();
      return false;
    }
    if (bytes[kMsgDeletedOffset] != 0) continue;
    MessageRecord candidate = decode_message(bytes.data());
    if (!janitor_mode && !same_caller(candidate.recipient, caller_name)) continue;
    candidate.record_no = static_cast<int32_t>(n);
    message = std::move(candidate);
    position = static_cast<int32_t>(n + 1);
    found = true;
    break;
  }
  return file.close() || fail(failure, file.failure());
}

// A file that should be there is not.
DoorError missing(const DoorDir& dir, const char* name, DoorError error, FileFailure* failure) {
  fail(failure, dir.path_of(name), FileStep::kOpen, IoError::no_such_file());
  return error;
}

}  // namespace

DoorError find_waiting_messages(const DoorDir& dir, const std::string& caller_name,
                                bool janitor_mode, int32_t& name_position, bool& waiting,
                                FileFailure* failure) {
  waiting = false;
  name_position = -1;
  // A MESS.DAT that is there but cannot be opened still has its messages:
  // only when none exists is the index meaningless. The look and the erase
  // under the index's lock: a node storing the first message holds that
  // lock while it writes MESS.DAT and lists the name, so its entry is never
  // erased.
  if (!dir.exists(kMessageFile)) {
    FileHold hold;
    if (!hold_for_write(dir, kMessageNameFile, &hold, failure)) return DoorError::kMessageNameFile;
    if (!dir.exists(kMessageFile) && dir.exists(kMessageNameFile) &&
        !dir.erase(kMessageNameFile, failure)) {
      return DoorError::kMessageNameFile;
    }
    return DoorError::kNone;
  }
  if (!dir.exists(kMessageNameFile)) return DoorError::kNone;
  if (!scan_names(dir, caller_name, janitor_mode, name_position, waiting, failure)) {
    waiting = false;
    return DoorError::kMessageNameFile;
  }
  return DoorError::kNone;
}

DoorError add_message_name(const DoorDir& dir, const std::string& name, FileFailure* failure) {
  return add_live_message_name(dir, name, failure) ? DoorError::kNone : DoorError::kMessageNameFile;
}

DoorError clear_message_name(const DoorDir& dir, const std::string& caller_name,
                             int32_t name_position, FileFailure* failure) {
  const NameBytes entry = encode_name(MessageNameRecord{caller_name, 1});
  if (name_position < 0) return DoorError::kNone;
  // The entry is rewritten in place, never created: without MESSNAME.DAT
  // there is nothing to clear, and that is a failure of the file.
  FileHold hold;
  if (!hold_for_write(dir, kMessageNameFile, &hold, failure)) return DoorError::kMessageNameFile;
  if (!dir.exists(kMessageNameFile)) {
    return missing(dir, kMessageNameFile, DoorError::kMessageNameFile, failure);
  }
  if (!store_record(dir, kMessageNameFile, kNameRecordSize, name_position, entry.data(), -1,
                    failure)) {
    return DoorError::kMessageNameFile;
  }
  // The caller's other live entries, his name in another letter case (a
  // rebuild lists each spelling of the recipients), are cleared with it.
  const auto for_caller = [&](const NameBytes& bytes) {
    return same_caller(decode_name(bytes.data()).name, caller_name);
  };
  for (;;) {
    int64_t found = -1;
    if (!find_live_name_entry(dir, RecordFile::Mode::kReadWrite, for_caller, &found, failure)) {
      return DoorError::kMessageNameFile;
    }
    if (found < 0) return DoorError::kNone;
    if (!store_record(dir, kMessageNameFile, kNameRecordSize, found, entry.data(), -1, failure)) {
      return DoorError::kMessageNameFile;
    }
  }
}

DoorError store_message(const DoorDir& dir, const MessageRecord& message, FileFailure* failure) {
  // The index's lock first, held to the end: a wait for it that reaches its
  // bound then leaves both files as they were, never a message that its
  // recipient's entry does not announce.
  FileHold hold;
  if (!hold_for_write(dir, kMessageNameFile, &hold, failure)) return DoorError::kMessageNameFile;
  if (!write_message(dir, message, failure)) return DoorError::kMessageFile;
  return add_message_name(dir, message.recipient, failure);
}

DoorError next_message(const DoorDir& dir, const std::string& caller_name, bool janitor_mode,
                       MessageRecord& message, int32_t& position, bool& found,
                       FileFailure* failure) {
  found = false;
  if (!dir.exists(kMessageFile))
    return missing(dir, kMessageFile, DoorError::kMessageFile, failure);
  if (!scan_messages(dir, caller_name, janitor_mode, message, position, found, failure)) {
    return DoorError::kMessageFile;
  }
  return DoorError::kNone;
}

}  // namespace zobek
