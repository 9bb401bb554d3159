// ZOBEKUTL, the sysop's maintenance utility: run in the door's directory.
#include <memory>

#include "platform/platform.h"
#include "shared/door_dir.h"
#include "utility/run_utility.h"

int main() {
  std::unique_ptr<zobek::Platform> platform = zobek::make_posix_platform();
  return zobek::run_utility(*platform, zobek::DoorDir("."));
}
