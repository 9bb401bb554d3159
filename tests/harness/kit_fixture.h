// A started kit for tests of the door's screens and editors: a temporary
// door directory (empty unless the test adds files), a system directory with
// PCBOARD.SYS, the fake platform, and a Kit after kit_startup and
// detect_ansi, ready to display and read keys from the scripted caller.
#pragma once

#include <memory>
#include <string>

#include "door/kit/kit.h"
#include "tests/harness/fake_platform.h"
#include "tests/harness/temp_dir.h"

namespace zobek::test {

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
