#include "utility/compact/run_utility.h"

#include <cstdint>
#include <memory>
#include <string>

#include "shared/deletion_flags_file.h"
#include "shared/door_lock.h"
#include "shared/records.h"
#include "utility/compact/ansi_codes.h"
#include "utility/compact/compact_ads.h"
#include "utility/compact/compact_messages.h"
#include "utility/compact/directory_lock.h"
#include "utility/compact/error_display.h"
#include "utility/common/input_files.h"
#include "utility/compact/panel_layout.h"
#include "utility/compact/pass_context.h"
#include "utility/compact/progress.h"
#include "utility/compact/rebuild_names.h"
#include "utility/compact/splash.h"
#include "utility/compact/utility_console.h"
#include "utility/common/utility_error.h"

namespace zobek {
namespace {

constexpr const char* kClosingMessage = "Processing Of Files Is Complete! .. Have A Nice Day!";

// The three passes in their order; a failing pass stops the chain, and the
// flags reach DELTRK.DAT only when all of them succeeded.
UtilityError run_passes(PassContext& context, int message_expiry_days,
                        const ExpiryDays& expiry_days, DeletionFlags& flags, int* error_ad) {
  UtilityError error = compact_messages(context, message_expiry_days, flags);
  clear_panel(context.console);
  if (error == UtilityError::kNone) error = rebuild_names(context, flags);
  clear_panel(context.console);
  if (error == UtilityError::kNone) error = compact_ads(context, expiry_days, flags, error_ad);
  if (error == UtilityError::kNone && !save_deletion_flags_file(context.dir, flags)) {
    error = UtilityError::kDeletionFlags;
  }
  return error;
}

// The input files in their order; the first that fails gives the error and
// the later ones are not read.
UtilityError read_input_files(const DoorDir& dir, int* message_expiry_days, ExpiryDays* expiry_days,
                              DeletionFlags& flags) {
  UtilityError error = read_utility_config(dir, message_expiry_days);
  if (error == UtilityError::kNone && !load_deletion_flags_file(dir, flags)) {
    error = UtilityError::kDeletionFlags;
  }
  if (error == UtilityError::kNone) error = read_expiry_days(dir, expiry_days);
  return error;
}

}  // namespace

int run_utility(Platform& platform, const DoorDir& dir, const UtilityOptions& options) {
  UtilityConsole console(platform);
  console.hide_cursor();
  // Held to the end of the run, before any data file is touched: no door
  // session may run while records move. Opened once: closing any
  // descriptor of the lock file would drop the process's locks.
  const std::unique_ptr<DoorLock> lock = DoorLock::open(dir);
  const DirectoryHold hold = hold_directory(platform, console, lock.get(), options.wait_seconds);
  if (hold != DirectoryHold::kHeld) {
    console.restore_terminal();
    return hold == DirectoryHold::kBusy ? kUtilityBusy : kUtilityNoLock;
  }

  // Measured once, before anything is written: every disk test of the run
  // compares against it.
  const int64_t free_at_start = platform.free_bytes(dir.root());

  console.write(ansi::kReset);
  draw_splash(console);
  console.flush();

  int error_ad = 0;
  int message_expiry_days = 0;
  ExpiryDays expiry_days{};
  DeletionFlags flags;
  UtilityError error = read_input_files(dir, &message_expiry_days, &expiry_days, flags);

  if (error != UtilityError::kNone) {
    // Nothing has been changed: no pass and no closing message.
    show_error(console, error, error_ad);
  } else {
    PassContext context{dir, console, free_at_start, platform.clock().wall_time().date, {}};
    error = run_passes(context, message_expiry_days, expiry_days, flags, &error_ad);
    if (error != UtilityError::kNone) show_error(console, error, error_ad);
    clear_panel(console);
    console.write(kPanelClosingColour);
    console.move_to(kPanelMessage.x, kPanelMessage.y);
    console.write(kClosingMessage);
    console.report(kClosingMessage);
    console.delay_ms(8000);
  }

  console.write(std::string(ansi::kReset) + ansi::kClearScreen);
  console.restore_terminal();
  return kUtilityDone;
}

}  // namespace zobek
