// SPDX-License-Identifier: GPL-2.0-or-later
// Storing one fixed-size record in a record file, the single way the door
// adds an ad, rewrites an ad, adds a message and adds a name to the index.
//
// The store leaves the file either as it was or holding the new record, on
// the disk: an append that fails is cut back to the old size, a rewrite
// that fails puts the old bytes back, and either is undone when the data
// cannot be made durable. A file created for the record is erased again
// when the store fails. A file of that name that exists but cannot be
// opened for writing (read-only, a folder, no permission) is a failure,
// never a reason to create it afresh: that would throw its records away.
//
// A file created for the record is made durable in its directory too, so a
// record the caller was told is stored survives a crash.
//
// When the DoorDir carries a lock, the whole store (the look for the file,
// the creation, the end of the file, the write) runs under the file's lock,
// so doors on several nodes never append at the same place or both create
// the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shared/door_dir.h"
#include "shared/file_failure.h"

namespace zobek {

// Writes record_size bytes as record record_no (0-based) of the file, or at
// its true end when record_no < 0 (over a torn tail, if any). record_no may
// be the record count, which appends; beyond it the store fails. Returns
// true once the record is written and synced. With deleted_offset >= 0, a
// rewrite never clears the record's deleted mark at that offset: a record
// another node deleted since the caller read it stays deleted. On failure
// *failure (when given) says which step failed on which file, and why.
bool store_record(const DoorDir& dir, std::string_view name, size_t record_size, int64_t record_no,
                  const uint8_t* bytes, int deleted_offset = -1, FileFailure* failure = nullptr);

// Appends count records (count * record_size bytes) at the file's true end
// in one write and one sync, under the file's lock when dir carries one: a
// batch of ads or messages that arrived together. The same guarantee as
// store_record: on failure the file is cut back to its old size (a file
// created for them is erased). *first_record_no, when given, receives the
// record number of the first of them; *failure, when given, says which
// step failed on which file, and why.
bool append_records(const DoorDir& dir, std::string_view name, size_t record_size,
                    const uint8_t* bytes, size_t count, int64_t* first_record_no = nullptr,
                    FileFailure* failure = nullptr);

// The number of whole records in the file (a torn tail left out), 0 for a
// missing one: where the next append begins. Read while the caller holds
// the file (hold_for_write), it stays so until the hold ends, since every
// writer appends under it. False when the file is there but its size
// cannot be had, with *failure (when given) saying why.
bool record_count(const DoorDir& dir, std::string_view name, size_t record_size, int64_t* count,
                  FileFailure* failure = nullptr);

}  // namespace zobek
