// SPDX-License-Identifier: GPL-2.0-or-later
// The whole door, from the kit's start to the caller's return to the board,
// on a door directory, a node's system directory and a caller's keys taken
// from the input (door_image.h), on the in-memory file system, maybe with
// one call failing. The fake clock moves only when the door waits, so every
// run ends: at the latest the silent caller is timed out.
//
// Properties: the door ends with one of its exit statuses, and one that
// says it could not start comes from a session that touched no data file;
// it never writes part of a record; it leaves every data file whole
// records plus the torn tail it found, with no record lost and none made
// another seller's, another recipient's or undeleted (data_file_checks.h).
//
// With ZOBEK_FUZZ_SHOW set, a run prints the caller's screen before the
// door's last clear (the goodbye line or the error) and the
// files it changed, for whoever writes a seed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "door/frame/door_exit_status.h"
#include "door/frame/run_door.h"
#include "fuzz/data_file_checks.h"
#include "fuzz/door_image.h"
#include "fuzz/fuzz_check.h"
#include "platform/virtual_screen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zobek;
  using namespace zobek::fuzz;
  DoorImage image = default_door();
  apply_sections(std::string_view(reinterpret_cast<const char*>(data), size), &image);
  LaidOutImage laid_out(image, 10);
  if (!laid_out.ok) return 0;
  test::MemoryFileSystem& memory = laid_out.memory;
  test::FaultyFileSystem& faulty = laid_out.faulty;
  test::FakePlatform& platform = laid_out.platform;
  const char* show = std::getenv("ZOBEK_FUZZ_SHOW");
  script_keys(image.keys, image.local ? &platform.console.keys : &platform.caller,
              show != nullptr && std::string_view(show) == "keys");
  std::vector<std::string> args{"zobek.cfg", kNodeRoot};
  if (image.local) args.push_back("LOCAL");

  const Files before = memory.files();
  const int code = run_door(platform, DoorDir(kDoorRoot, &faulty), args);
  const Files after = memory.files();
  if (show != nullptr) {
    // For whoever writes a seed: where the session ended and what it wrote.
    VirtualScreen last = platform.console.shown;
    if (!image.local) {
      const std::string& sent = platform.caller.sent;
      last = VirtualScreen();
      last.feed(std::string_view(sent).substr(0, sent.rfind("\x1b[2J")));
    }
    std::fprintf(stderr, "%s", last.dump().c_str());
    for (const std::string& path : changed_paths(before, after)) {
      std::fprintf(stderr, "%s: %zu bytes\n", path.c_str(), after.at(path).size());
    }
  }
  FUZZ_CHECK(code == kDoorDone || code == kDoorBadKitConfig || code == kDoorNoDropFile ||
                 code == kDoorNoCallerLine || code == kDoorNoDoorDir,
             "exit code " + std::to_string(code));
  if (!faulty.failed()) check_whole_record_writes(memory.writes, kDoorRoot);
  check_door_files(before, after, kDoorRoot, faulty.failed());
  if (code != kDoorDone) {
    // A door that could not start has touched no data file.
    for (const std::string& path : changed_paths(before, after)) {
      FUZZ_CHECK(record_size_of(path.substr(path.rfind('/') + 1)) == 0,
                 "exit code " + std::to_string(code) + " and " + path + " changed");
    }
  }
  return 0;
}
