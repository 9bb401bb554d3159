// SPDX-License-Identifier: GPL-2.0-or-later
// The kit's inner state, shared by the files that implement class Kit
// (kit.cc: start-up and close-down; kit_output.cc: texts and screen files;
// kit_input.cc: keys, waits and the session watch). Nothing outside the kit
// includes it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "door/kit/caller_charset.h"
#include "door/kit/caller_input.h"
#include "door/kit/colour_codes.h"
#include "door/kit/kit.h"
#include "door/kit/kit_config.h"
#include "door/kit/local_keys.h"
#include "platform/platform.h"

namespace zobek {

struct Kit::Impl {
  KitConfig config;
  std::string config_path;
  std::string system_dir;  // where the drop file lies (outside LOCAL mode)
  // The drop file that was read; only PCBOARD.SYS is written back.
  DropFileKind drop_file = DropFileKind::kPcboard;
  int minutes_left = 0;
  int node = 0;
  // DOOR32.SYS's comm type and handle; -1 when the file was not read.
  int comm_type = -1;
  int comm_handle = -1;

  std::unique_ptr<Transport> line;  // the caller, outside LOCAL mode
  LocalConsole* console = nullptr;  // the local terminal, LOCAL mode only

  ColourTranslator colours;
  CallerInput caller_input;
  LocalKeys local_keys;
  // When an ESC that came last stops waiting for its sequence and becomes
  // the Escape key; -1 while none waits.
  int64_t escape_deadline_ms = -1;
  // The caller's terminal takes and sends UTF-8.
  bool utf8 = false;
  Utf8Input utf8_input;
  // The same for the sysop's keyboard in LOCAL mode, when it types UTF-8.
  Utf8Input local_utf8_input;
  std::deque<uint8_t> keys;  // decoded keys not yet taken by the door

  std::string out;  // bytes for the caller not yet written
  uint64_t shown_version = ~uint64_t{0};

  // The line reported a hangup or a write failed; the watch checks again.
  bool hangup_seen = false;
  bool write_failed = false;
  bool carrier_lost = false;

  bool started = false;
  bool shut_down = false;
  // Monotonic time at which the caller's time is used up; -1: no limit.
  int64_t limit_end_ms = -1;

  // The notice that the caller's time is nearly up (time_notice.cc).
  int warnings_given = 0;  // 0, 1 (five minutes), 2 (one minute)
  std::string notice;      // its text; "" when none is due
  int64_t notice_until_ms = 0;
  bool notice_shown = false;  // it stands on the screen now
  bool drawing_notice = false;
  // What the notice covers: the row's cells, the cursor and the pen.
  std::array<Cell, VirtualScreen::kWidth> covered{};
  int covered_x = 1, covered_y = 1;
  Cell covered_pen{};
};

// Flush the caller's buffer early when a large screen file piles up.
inline constexpr size_t kMaxPendingOutput = 64 * 1024;
// The most keys the kit keeps for the door: a caller who sends faster than
// the door takes keys (a paste, a flood) keeps only his latest ones, so the
// key after a flood is answered at once and the queue's memory is bounded.
inline constexpr size_t kMaxTypeAhead = 4096;
inline constexpr uint8_t kSessionOverKey = 227;

}  // namespace zobek
