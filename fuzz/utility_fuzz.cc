// The whole utility run (the compaction and the names rebuild) on a door
// directory taken from the input (door_image.h; its caller and node
// sections are not used), on the in-memory file system, maybe with one
// call failing and a disk that is nearly full.
//
// Properties: the run ends with exit code 0 (3 when ZOBEK.LCK cannot be
// used); it never writes part of a
// record; every file it changed holds whole records, each an old record in
// its old order, with every live record of today kept; the names index
// lists the message file's recipients; no temp file is left but by a run
// that reported an error (data_file_checks.h).
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/data_file_checks.h"
#include "fuzz/door_image.h"
#include "fuzz/fuzz_check.h"
#include "shared/event_log.h"
#include "utility/common/exit_status.h"
#include "utility/common/utility_options.h"
#include "utility/run_job.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zobek;
  using namespace zobek::fuzz;
  DoorImage image = default_door();
  apply_sections(std::string_view(reinterpret_cast<const char*>(data), size), &image);
  test::MemoryFileSystem memory;
  memory.max_file_size = int64_t{1} << 20;
  if (!lay_out(image, &memory)) return 0;
  test::FaultyFileSystem faulty(memory);
  if (image.has_fault) faulty.fail_call(image.fault_call, image.fault_at, image.fault);

  test::FakePlatform platform;
  platform.clock.start = WallTime{image.today, 2, 0, 0};
  platform.free_space = image.free_bytes;
  // From cron, the sysop gets every error as a line of its own.
  platform.has_console = image.terminal;
  UtilityOptions options;
  options.wait_seconds = 0;
  NullEventLog log;

  const Files before = memory.files();
  const int code = run_job(platform, DoorDir(kDoorRoot, &faulty), options, log);
  FUZZ_CHECK(code == kUtilityDone || code == kUtilityNoLock, "exit status " + std::to_string(code));
  if (!faulty.failed()) check_whole_record_writes(memory.writes, kDoorRoot);
  bool reported = image.terminal;  // on a terminal, errors are on the screen only
  for (const std::string& line : platform.diagnostics) {
    reported = reported || line.find("ERROR") != std::string::npos;
  }
  check_utility_files(before, memory.files(), kDoorRoot, image.today, faulty.failed() || reported);
  return 0;
}
