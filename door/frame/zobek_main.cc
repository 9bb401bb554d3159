// ZOBEK, the classified-ads door: run by the BBS for one caller.
#include <string>
#include <vector>

#include "door/frame/run_door.h"
#include "platform/platform.h"
#include "shared/door_dir.h"

int main(int argc, char** argv) {
  std::unique_ptr<zobek::Platform> platform = zobek::make_posix_platform();
  std::vector<std::string> args(argv + 1, argv + argc);
  return zobek::run_door(*platform, zobek::DoorDir("."), args);
}
