// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/net/forget_node.h"

#include "utility/net/ad_places.h"

namespace zobek {

bool forget_node(NetRun& run, const FtnAddress& node) {
  std::vector<AdRow> rows;
  if (!run.state.far_ads_of(node.text(), &rows)) return run.fail_state();
  // The deletions decided and the node remembered in one transaction, then
  // made: a run killed between them is finished by the next one.
  std::vector<PendingWrite> writes;
  if (!run.state.begin()) return run.fail_state();
  bool ok = run.state.add_ignored(node.text());
  for (const AdRow& row : rows) {
    if (!ok) break;
    if (row.withdrawn || row.record_no < 0) continue;
    AdWrite write;
    write.net_id = row.net_id;
    write.category = row.category;
    ok = run.state.add_write(write);
    writes.push_back(PendingWrite{write, row});
  }
  if (!ok || !run.state.commit()) {
    run.state.rollback();
    return run.fail_state();
  }
  if (!writes.empty() && !apply_writes(run, writes, false)) return false;
  for (const PendingWrite& w : writes) {
    ++run.tally.far_withdrawn;
    run.log.event("net: far ad " + w.row.net_id + " deleted from " +
                  run.categories[static_cast<size_t>(w.row.category)] + ": its board " +
                  node.text() + " is forgotten");
  }
  run.log.event("net: " + node.text() + " forgotten: " + std::to_string(writes.size()) +
                (writes.size() == 1 ? " ad" : " ads") +
                " deleted, its messages ignored from now on");
  return true;
}

}  // namespace zobek
