// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/net/net_job.h"

#include <memory>

#include "shared/text.h"
#include "utility/common/count_text.h"
#include "utility/common/dates.h"
#include "utility/common/exit_status.h"
#include "utility/common/kit_dates.h"
#include "utility/common/reader_hold.h"
#include "utility/net/ad_places.h"
#include "utility/net/forget_node.h"
#include "utility/net/net_export.h"
#include "utility/net/net_import.h"

namespace zobek {
namespace {

constexpr const char* kWho = "zobekutl --net: ";
// Locked by each run for its whole length; never written or removed.
constexpr const char* kNetLockFile = "ZOBEKNET.LCK";

// A seed for the numbers of a new database that a database made again later
// (after a loss) does not repeat: the seconds of the clock.
uint32_t first_serial(const WallTime& t) {
  // The cast keeps the low 32 bits of the sum, so a seed taken exactly one day later is 86400
  // higher, modulo 2^32.
  const int64_t days = days_from_civil(t.date.year, t.date.month, t.date.day);
  return static_cast<uint32_t>(days * 86400 + t.hour * 3600 + t.minute * 60 + t.second);
}

std::string summary(const NetTally& t) {
  return "net: sent " + count_of(t.exported, "new ad", "new ads") + ", " +
         std::to_string(t.replaced) + " replaced, " + std::to_string(t.withdrawn) + " withdrawn, " +
         count_of(t.netmail_sent, "message", "messages") + "; received " +
         count_of(t.imported, "new ad", "new ads") + ", " + std::to_string(t.far_replaced) +
         " replaced, " + std::to_string(t.far_withdrawn) + " withdrawn, " +
         count_of(t.delivered, "message", "messages") + " (" + std::to_string(t.duplicates) +
         " seen before, " + std::to_string(t.damaged) + " damaged, " + std::to_string(t.refused) +
         " refused, " + std::to_string(t.ignored) + " ignored, " + std::to_string(t.bounced) +
         " bounced, " + count_of(t.bad_packets, "bad packet", "bad packets") + ", " +
         std::to_string(t.not_ads) + " no ads" + ")" +
         (t.foreign > 0 ? "; kept for the tosser " + count_of(t.foreign, "message", "messages") +
                              " that are not ZOBEK's"
                        : "");
}

bool anything(const NetTally& t) {
  return t.exported + t.replaced + t.withdrawn + t.netmail_sent + t.imported + t.far_replaced +
             t.far_withdrawn + t.delivered + t.duplicates + t.damaged + t.bad_packets + t.foreign +
             t.not_ads + t.refused + t.ignored + t.bounced >
         0;
}

}  // namespace

int run_net(Platform& platform, const DoorDir& dir, const UtilityOptions& options, EventLog& log,
            const NetHooks* hooks) {
  std::optional<FtnAddress> forget;
  if (!options.forget_node.empty()) {
    forget = parse_ftn_address(options.forget_node);
    if (!forget) {
      platform.diagnostic(kWho + ("--forget: \"" + options.forget_node +
                                  "\" is not an address of the form zone:net/node[.point]"));
      return kUtilityBadUsage;
    }
  }
  NetSettings settings;
  std::string error;
  DateFormat date_format = DateFormat::kMdy;
  if (!read_kit_date_format(dir, options.kit_config, &date_format, &error)) {
    platform.diagnostic(kWho + error);
    return kUtilityBadUsage;
  }
  switch (read_net_settings(dir, &settings, &error)) {
    case SettingsResult::kRead:
      break;
    case SettingsResult::kMissing:
    case SettingsResult::kBad:
      platform.diagnostic(kWho + error);
      return kUtilityBadUsage;
  }
  CategoryNames categories;
  FileFailure failure;
  if (!read_category_names(dir, &categories, &failure)) {
    platform.diagnostic(kWho + (failure.failed()
                                    ? failure.text()
                                    : std::string(kCategoryFile) + ": cannot be read"));
    return kUtilityFileError;
  }
  if (!settings.unmatched_category.empty() &&
      category_of_name(categories, settings.unmatched_category) == 0) {
    platform.diagnostic(std::string(kWho) + kNetSettingsFile +
                        ": unmatched_category: no category of that name in " + kCategoryFile);
    return kUtilityBadUsage;
  }
  const ReaderHold hold = hold_for_reading(platform, dir);
  if (hold.result != ReaderHoldResult::kHeld) {
    platform.diagnostic(kWho + hold.message);
    return hold.exit_status();
  }
  // One run at a time: a second finds the first one's lock and waits for
  // the next turn, so a database found in use is another program's.
  const std::unique_ptr<File> run_lock = dir.fs().open_or_create(dir.path_of(kNetLockFile));
  if (run_lock == nullptr) {
    platform.diagnostic(
        kWho +
        FileFailure{dir.path_of(kNetLockFile), FileStep::kOpen, dir.fs().last_error()}.text());
    return kUtilityFileError;
  }
  switch (run_lock->lock(0, 1, LockMode::kExclusive, false)) {
    case LockResult::kTaken:
      break;
    case LockResult::kBusy:
      platform.diagnostic(std::string(kWho) + "another run of zobekutl --net is at work in " +
                          dir.root() + ": this one waits for the next turn");
      return kUtilityBusy;
    case LockResult::kFailed:
      platform.diagnostic(
          kWho +
          FileFailure{dir.path_of(kNetLockFile), FileStep::kLock, run_lock->last_error()}.text());
      return kUtilityFileError;
  }
  const WallTime now = platform.clock().wall_time();
  std::unique_ptr<NetState> state;
  switch (NetState::open(dir.path_of(kNetStateFile), first_serial(now), &state, &error)) {
    case NetState::Open::kOpened:
      break;
    case NetState::Open::kBusy:
      platform.diagnostic(kWho + error);
      return kUtilityBusy;
    case NetState::Open::kFailed:
      platform.diagnostic(kWho + error);
      return kUtilityFileError;
  }
  NetRun run{platform, dir.with_lock(hold.lock.get()), settings, *state, log, categories, now,
             hooks};
  if (options.ask_all || options.resend) {
    const bool set = state->begin() && (!options.ask_all || state->set_meta_value("ask", 1)) &&
                     (!options.resend || state->set_meta_value("resend", 1)) && state->commit();
    if (!set) {
      state->rollback();
      platform.diagnostic(kWho + state->error());
      return kUtilityFileError;
    }
  }
  if (forget) {
    if (!align_places(run) || !finish_writes(run, true) || !forget_node(run, *forget)) {
      platform.diagnostic(kWho + run.failure);
      log.event("net: run failed: " + run.failure);
      return kUtilityFileError;
    }
    return kUtilityDone;
  }
  run.date_format = date_format;
  // What a killed run left is finished first, on record numbers brought up
  // to date with the files (a compaction may have run since).
  const bool ok = align_places(run) && finish_writes(run, true) && finish_deliveries(run, true) &&
                  export_all(run) && import_all(run);
  if (!ok) {
    platform.diagnostic(kWho + run.failure);
    log.event("net: run failed: " + run.failure);
    return kUtilityFileError;
  }
  if (anything(run.tally)) log.event(summary(run.tally));
  if (run.mailer_busy) {
    platform.diagnostic(std::string(kWho) + "the mailer is busy with " + settings.uplink.text() +
                        ": what waits is done at the next run");
  }
  // Mail kept aside for the sysop's eye outweighs a step that only waits.
  if (run.notice) return kUtilityNotice;
  if (run.mailer_busy) return kUtilityBusy;
  return kUtilityDone;
}

}  // namespace zobek
