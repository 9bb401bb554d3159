// SPDX-License-Identifier: GPL-2.0-or-later
// ZOBEK, the classified-ads door: run by the BBS for one caller in the door
// directory, its working directory.
#include <string>
#include <vector>

#include "door/frame/run_door.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "shared/door_dir.h"

int main(int argc, char** argv) {
  // A hang-up or shutdown ends the session as a lost carrier, so the drop
  // file is still written back and nothing is left half-stored.
  std::unique_ptr<zobek::Platform> platform =
      zobek::make_posix_platform(zobek::EndSignals::kEndWaits);
  std::vector<std::string> args(argv + 1, argv + argc);
  return zobek::run_door(
      *platform, zobek::DoorDir(zobek::working_folder(), &zobek::posix_file_system()), args);
}
