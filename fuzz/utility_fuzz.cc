// SPDX-License-Identifier: GPL-2.0-or-later
// The whole utility run on a door directory taken from the input
// (door_image.h; its caller and node sections are not used), on the
// in-memory file system, maybe with one call failing and a disk that is
// nearly full: the nightly compaction and names rebuild, the web export or
// the report, as the input's job section says.
//
// Properties of the compaction: it never writes part of a record; every
// file it changed holds whole records, each an old record in its old
// order, with every live record of today kept; the names index lists the
// message file's recipients; no temp file is left but by a run that
// failed on a file, status 4 (data_file_checks.h). A status 0 comes from
// no run that met a failing call.
// Properties of the web export and the report: no file of the door
// directory changes; every page and the feed is UTF-8 markup in which no
// byte of a file became a tag or a broken reference, every line of the
// search index has its fields and no more, and the same directory gives
// the same site; the JSON report is one whole JSON value.
// Every run ends with one of the utility's exit statuses.
//
// With ZOBEK_FUZZ_SHOW set, a run prints its status, what it printed and
// the files it changed, for whoever writes a seed.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "fuzz/data_file_checks.h"
#include "fuzz/door_image.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/markup_checks.h"
#include "shared/event_log.h"
#include "utility/common/exit_status.h"
#include "utility/common/utility_options.h"
#include "utility/run_job.h"

namespace zobek::fuzz {
namespace {

constexpr const char* kSite = "/web";

struct Run {
  int status = -1;
  Files before;
  Files after;
  bool call_failed = false;
  bool reported = false;  // a file failed (status 4)
  std::string printed;
};

UtilityOptions options_of(const DoorImage& image) {
  UtilityOptions options;
  options.wait_seconds = 0;
  if (image.job == "web" || image.job == "web all") {
    options.job = UtilityJob::kWeb;
    options.web_dir = kSite;
    options.show_seller = options.show_phone = image.job == "web all";
    if (image.job == "web all") {
      options.board_url = "telnet://bbs.example.org:23";
      options.board_web_url = "https://bbs.example.org/term";
      options.base_url = "https://bbs.example.org/ads";
    }
  } else if (image.job == "report" || image.job == "json") {
    options.job = UtilityJob::kReport;
    options.json = image.job == "json";
  }
  return options;
}

Run run(const DoorImage& image, const UtilityOptions& options) {
  Run r;
  LaidOutImage laid_out(image, 2);
  if (!laid_out.ok) return r;
  test::MemoryFileSystem& memory = laid_out.memory;
  test::FaultyFileSystem& faulty = laid_out.faulty;
  test::FakePlatform& platform = laid_out.platform;
  // From cron, the sysop gets every error as a line of its own.
  platform.has_console = image.terminal;
  NullEventLog log;
  r.before = memory.files();
  r.status = run_job(platform, DoorDir(kDoorRoot, &faulty), options, log);
  r.after = memory.files();
  r.call_failed = faulty.failed();
  // A file that failed is status 4, with its reason for the sysop.
  r.reported = r.status == kUtilityFileError;
  r.printed = platform.printed;
  if (!r.call_failed && options.job == UtilityJob::kCompact) {
    check_whole_record_writes(memory.writes, kDoorRoot);
  }
  return r;
}

// The door directory's files but the lock file and the log.
Files door_files(const Files& files) {
  Files out;
  const std::string prefix = std::string(kDoorRoot) + "/";
  for (const auto& [path, bytes] : files) {
    if (path.rfind(prefix, 0) != 0) continue;
    const std::string name = path.substr(prefix.size());
    if (name != "ZOBEK.LCK" && name != "ZOBEK.LOG") out[path] = bytes;
  }
  return out;
}

Files site_files(const Files& files) {
  Files out;
  const std::string prefix = std::string(kSite) + "/";
  for (const auto& [path, bytes] : files) {
    if (path.rfind(prefix, 0) == 0) out[path] = bytes;
  }
  return out;
}

}  // namespace
}  // namespace zobek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zobek;
  using namespace zobek::fuzz;
  DoorImage image = default_door();
  apply_sections(std::string_view(reinterpret_cast<const char*>(data), size), &image);
  const UtilityOptions options = options_of(image);
  const Run r = run(image, options);
  if (r.status < 0) return 0;  // the image could not be laid out
  if (std::getenv("ZOBEK_FUZZ_SHOW") != nullptr) {
    // For whoever writes a seed: the status and the files the run changed.
    std::fprintf(stderr, "status %d\n%s", r.status, r.printed.substr(0, 4000).c_str());
    for (const std::string& path : changed_paths(r.before, r.after)) {
      std::fprintf(stderr, "%s: %zu bytes\n", path.c_str(), r.after.at(path).size());
    }
  }
  FUZZ_CHECK(r.status == kUtilityDone || r.status == kUtilityBusy || r.status == kUtilityNoLock ||
                 r.status == kUtilityFileError || r.status == kUtilityNotice,
             "exit status " + std::to_string(r.status));
  // A status 0 says that every pass succeeded: no call may have failed.
  FUZZ_CHECK(r.status != kUtilityDone || !r.call_failed || options.job != UtilityJob::kCompact,
             "status 0 from a compaction whose call failed");

  if (options.job == UtilityJob::kCompact) {
    check_utility_files(r.before, r.after, kDoorRoot, image.today, r.call_failed || r.reported);
    return 0;
  }
  FUZZ_CHECK(door_files(r.after) == door_files(r.before),
             "the door directory changed under a job that only reads it");
  if (options.job == UtilityJob::kReport) {
    if (options.json && (r.status == kUtilityDone || r.status == kUtilityFileError)) {
      FUZZ_CHECK(valid_json(r.printed), "the JSON report: " + shown(r.printed.substr(0, 2000)));
    }
    return 0;
  }
  const Files site = site_files(r.after);
  for (const auto& [path, bytes] : site) {
    if (path.ends_with(".html") || path.ends_with(".xml")) check_markup(path, bytes);
    // The search index's lines: no byte of an ad adds a field or a line.
    const bool words = path.find("/search/w-") != std::string::npos;
    const bool ads = path.find("/search/a-") != std::string::npos;
    if (!words && !ads) continue;
    FUZZ_CHECK(valid_utf8(bytes), path + ": not UTF-8");
    size_t start = 0;
    for (size_t end = bytes.find('\n'); end != std::string::npos;
         start = end + 1, end = bytes.find('\n', start)) {
      const std::string_view line(bytes.data() + start, end - start);
      const size_t tabs = static_cast<size_t>(std::count(line.begin(), line.end(), '\t'));
      FUZZ_CHECK(tabs == (words ? 1u : 4u), path + ": a line of " + std::to_string(tabs + 1) +
                                                " fields: " + shown(std::string(line)));
    }
    FUZZ_CHECK(start == bytes.size(), path + ": a line without its end");
  }
  if (r.status == kUtilityDone && !image.has_fault) {
    FUZZ_CHECK(!site.empty(), "an export that succeeded left no site");
    const Run again = run(image, options);
    FUZZ_CHECK(site_files(again.after) == site, "the same directory gave another site");
  }
  return 0;
}
