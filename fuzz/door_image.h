// SPDX-License-Identifier: GPL-2.0-or-later
// A door directory, a node's system directory and a caller, all taken from
// one fuzz input, laid out on the in-memory file system for a whole run of
// the door or the utility. The input is text-like so that seeds can be read
// and written by hand: sections, each opened by a line "~~~ HEADER" at the
// start of the input or of a line, its content running to the line end
// before the next section (or to the end of the input, less one line end
// there).
//
//   ~~~ NAME          a file of the door directory (/door/NAME)
//   ~~~ NAME ro       the same, read-only
//   ~~~ node/NAME     a file of the system directory (/node/NAME)
//   ~~~ !NAME         no such file (removes a default; also !node/NAME)
//   ~~~ caller        the caller's keys (see below)
//   ~~~ local         the door runs in LOCAL mode; the keys are the sysop's
//   ~~~ today YYYYMMDD  the date the run starts on (else 2026-12-21)
//   ~~~ free N        the disk has N bytes free (else a terabyte)
//   ~~~ terminal      the utility runs on a terminal (else from cron)
//   ~~~ job JOB       the utility's job: compact (the default), web,
//                     web all (seller and phone shown), report or json
//   ~~~ fault CALL N [short|nospace]  the Nth call of that kind fails
//                     (stat list open create read write size sync truncate
//                     close rename unlink lock any)
//
// The caller's keys: every byte is a key of its own, typed when the program
// waits, except for "`<" ... "`>" (the bytes between arrive in one burst, as
// an escape sequence does), "`w" (thirty silent seconds), "`h" (the carrier
// drops) and "``" (a backtick). When the keys run out the caller is silent.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "shared/civil_date.h"
#include "tests/harness/fake_platform.h"
#include "tests/harness/faulty_file_system.h"
#include "tests/harness/memory_file_system.h"

namespace zobek::fuzz {

inline constexpr const char* kDoorRoot = "/door";
inline constexpr const char* kNodeRoot = "/node";

struct ImageFile {
  std::string bytes;
  bool read_only = false;
};

struct DoorImage {
  std::map<std::string, ImageFile> door;  // by name
  std::map<std::string, ImageFile> node;
  std::string keys;
  bool local = false;
  CivilDate today{2026, 12, 21};
  int64_t free_bytes = int64_t{1} << 40;
  bool terminal = false;
  std::string job = "compact";
  bool has_fault = false;
  test::FsCall fault_call = test::FsCall::kAny;
  int64_t fault_at = 0;
  test::Fault fault = test::Fault::kPlain;
};

// A working door directory as a sysop sets it up: ZOBEK.CNF, CATEGORY.DAT
// with twenty categories, an empty PEOPLE.FIL, the six screen files, the
// kit configuration zobek.cfg (caller = stdio), and PCBOARD.SYS for
// "JOHN DOE" with ANSI and an hour left.
DoorImage default_door();

// The sections of input applied to image.
void apply_sections(std::string_view input, DoorImage* image);

// /door and /node with the image's files; false when a name cannot be laid
// out (the input is then of no use).
bool lay_out(const DoorImage& image, test::MemoryFileSystem* fs);

// What a whole run of the door or the utility goes on: the image laid out
// on an in-memory file system that takes files up to 1 MB, with the
// image's failing call armed over it, and a fake platform whose clock
// starts on the image's day at `hour` with the image's free space. ok is
// false when the image could not be laid out.
struct LaidOutImage {
  LaidOutImage(const DoorImage& image, int hour);
  test::MemoryFileSystem memory;
  test::FaultyFileSystem faulty{memory};
  test::FakePlatform platform;
  bool ok = false;
};

// The keys as steps of a scripted caller. With show, the caller's screen is
// printed each time the program waits for the next key.
void script_keys(std::string_view keys, test::ScriptedLine* line, bool show = false);

}  // namespace zobek::fuzz
