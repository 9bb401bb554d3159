// SPDX-License-Identifier: GPL-2.0-or-later
// The callers' pass of the maintenance run: CALLERS.DAT loses the records
// (the last visit and the saved searches) of callers not seen for the
// sysop's number of days, line 5 of ZOBEK.CNF (365 when the line is
// missing; 0 keeps every caller). It runs after the ad files, through the
// copy of compaction.h and its temp file CALLPURG.TMP, so the file is
// either as it was or the whole copy, also after a crash.
//
// A failure here is no error of the run: the file is left as it was, the
// sysop is told in a note, and the run ends with its notice status.
#pragma once

#include "utility/compact/pass_context.h"

namespace zobek {

void compact_callers(PassContext& context, int keep_days);

}  // namespace zobek
