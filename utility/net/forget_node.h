// SPDX-License-Identifier: GPL-2.0-or-later
// `zobekutl --net --forget ADDRESS`: the sysop shuts a far board out. Every
// live ad of that home is marked deleted here through the door's own
// stores, as a janitor's deletion would be (its category's flag raised for
// the compaction), each one logged; the node is remembered in ZOBEKNET.DB,
// and nothing of it is taken from then on.
#pragma once

#include "utility/net/net_run.h"

namespace zobek {

bool forget_node(NetRun& run, const FtnAddress& node);

}  // namespace zobek
