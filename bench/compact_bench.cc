// SPDX-License-Identifier: GPL-2.0-or-later
// Speed of the utility's two heavy jobs on large files, per record, for
// profiling under Google Benchmark: compacting an ad file (read once in
// runs, survivors written in bursts) and rebuilding the names file from a
// message file with many distinct recipients (one pass, a set of the names
// met). The table with yardsticks and peak memory is speed_report's
// (bench/run.sh).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "platform/platform.h"
#include "shared/records.h"
#include "utility/common/input_files.h"
#include "utility/common/utility_error.h"
#include "utility/compact/compact_ads.h"
#include "utility/compact/pass_context.h"
#include "utility/compact/rebuild_names.h"
#include "utility/compact/utility_console.h"

namespace zobek {
namespace {

using bench::QuietPlatform;
using bench::ScratchDir;

std::string ad_file(int64_t records) {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(records) * kAdRecordSize);
  for (int64_t i = 0; i < records; ++i) {
    AdRecord ad;
    ad.seller = "SELLER " + std::to_string(i % 97);
    ad.date = "20261201";
    ad.title = "AD " + std::to_string(i);
    ad.deleted = i % 3 == 0 ? 1 : 0;  // a third of the ads go
    const AdBytes b = encode_ad(ad);
    bytes.append(b.begin(), b.end());
  }
  return bytes;
}

std::string message_file(int64_t recipients) {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(recipients) * kMessageRecordSize);
  for (int64_t i = 0; i < recipients; ++i) {
    MessageRecord m;
    m.recipient = "CALLER " + std::to_string(i);
    m.sender = "SENDER";
    m.date = "20261220";
    const MessageBytes b = encode_message(m);
    bytes.append(b.begin(), b.end());
  }
  return bytes;
}

void BM_CompactLargeAdFile(benchmark::State& state) {
  const int64_t records = state.range(0);
  const std::string ads = ad_file(records);
  ScratchDir scratch;
  const DoorDir dir(scratch.path(), &posix_file_system());
  QuietPlatform platform;
  UtilityConsole console(platform);
  ExpiryDays expiry{};
  expiry[1] = 365;
  for (auto _ : state) {
    state.PauseTiming();
    scratch.write("AD01.dat", ads);
    DeletionFlags flags;
    flags[1] = 1;
    PassContext context{dir, console, platform.free_bytes(""), CivilDate{2026, 12, 21}, {}};
    int error_ad = 0;
    state.ResumeTiming();
    if (compact_ads(context, expiry, flags, &error_ad) != UtilityError::kNone) {
      state.SkipWithError("ad pass failed");
    }
  }
  state.SetItemsProcessed(state.iterations() * records);
  state.SetBytesProcessed(state.iterations() * records * static_cast<int64_t>(kAdRecordSize));
}
BENCHMARK(BM_CompactLargeAdFile)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RebuildNamesManyRecipients(benchmark::State& state) {
  const int64_t recipients = state.range(0);
  ScratchDir scratch;
  scratch.write("MESS.DAT", message_file(recipients));
  const DoorDir dir(scratch.path(), &posix_file_system());
  QuietPlatform platform;
  UtilityConsole console(platform);
  for (auto _ : state) {
    DeletionFlags flags;
    PassContext context{dir, console, platform.free_bytes(""), CivilDate{2026, 12, 21}, {}};
    if (rebuild_names(context, flags) != UtilityError::kNone) {
      state.SkipWithError("names rebuild failed");
    }
  }
  state.SetItemsProcessed(state.iterations() * recipients);
}
BENCHMARK(BM_RebuildNamesManyRecipients)
    ->Arg(400)
    ->Arg(2000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zobek
