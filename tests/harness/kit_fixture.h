// SPDX-License-Identifier: GPL-2.0-or-later
// A started kit for tests of the door's screens and editors: a temporary
// door directory (empty unless the test adds files), a system directory with
// PCBOARD.SYS, the fake platform, and a Kit after kit_startup and
// detect_ansi, ready to display and read keys from the scripted caller.
//
// KitSession is the same before the kit exists, for tests that change the
// files or script the caller first and then start the kit themselves.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "door/kit/kit.h"
#include "tests/harness/fake_platform.h"
#include "tests/harness/temp_dir.h"

namespace zobek::test {

// The bytes of a PCBOARD.SYS for tests: blanks everywhere but the fields
// named here.
struct PcboardSys {
  std::string name = "JOHN DOE";  // full name at 84, blank-padded to 25
  bool graphics = true;           // "Y" / "N" at 11
  int minutes = 60;               // 16-bit LE at 109
  size_t size = 128;              // 128, or 144 with the PCBoard 15 tail
  std::string display = "-1";
  std::string page_bell = "-1";
  std::string caller_alarm = "-1";
  uint16_t user_record_no = 17;
  std::string event_time = "00:00";  // "HH:MM" at 112
  char event_flag = ' ';             // "X" or "1" at 117: event active
  std::string language = "    ";     // 4 characters at 128 (144-byte records)
  std::string bytes() const;
};

// "caller = stdio"
extern const char kTestKitConfig[];

class KitSession {
 public:
  // Writes "zobek.cfg" (kTestKitConfig) in door and PCBOARD.SYS
  // (PcboardSys{}) in system.
  KitSession();
  ~KitSession();

  TempDir door;
  TempDir system;
  FakePlatform platform;
  std::unique_ptr<Kit> kit;

  ScriptedLine& caller() { return platform.caller; }
  void write_pcboard_sys(const PcboardSys& sys) const;
  void write_kit_config(const std::string& text) const;
  // {door.file("zobek.cfg"), system.path()}, plus "LOCAL".
  std::vector<std::string> args(bool local = false) const;
  // Builds the kit with these arguments (kit_startup not yet run).
  Kit& make_kit(const std::vector<std::string>& args);
  // make_kit(args(local)), kit_startup (a failure fails the test) and
  // detect_ansi.
  Kit& start(bool local = false);
};

class StartedKit {
 public:
  // Remote caller `caller_name` with ANSI graphics and 60 minutes left.
  explicit StartedKit(const std::string& caller_name = "JOHN DOE");
  ~StartedKit();

  TempDir door;
  TempDir system;
  FakePlatform platform;
  std::unique_ptr<Kit> kit;

  ScriptedLine& caller() { return platform.caller; }
  // The caller's screen now.
  VirtualScreen screen() const { return platform.caller.screen(); }
};

}  // namespace zobek::test
