// SPDX-License-Identifier: GPL-2.0-or-later
// The mailer's outbound folder as a binkley-style mailer (binkd) reads it,
// for the one node this board sends to, its uplink: the node's busy flag
// NNNNnnnn.bsy, its file list NNNNnnnn.flo (for a point, NNNNnnnn.pnt/ and
// 0000pppp.*), and the packets the list names. A packet is written under a
// name the mailer ignores (.tmp), made durable, then renamed to its .pkt
// name and listed in the .flo with "^" (send, then delete): the mailer
// never sees half a packet.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "shared/file_failure.h"
#include "utility/net/ftn_address.h"

namespace zobek {

struct OutboundNode {
  std::string folder;  // where the node's files stand
  std::string base;    // "00fa0001" (net and node in four hex digits each), or "0000pppp"

  std::string busy_flag() const { return folder + "/" + base + ".bsy"; }
  std::string file_list() const { return folder + "/" + base + ".flo"; }
};

// outbound: the mailer's outbound folder of the uplink's zone.
OutboundNode outbound_node(const std::string& outbound, const FtnAddress& uplink);

// The node's busy flag, removed when the object goes. It holds
// "zobekutl --net" and the process id, so a flag that a killed run left
// behind is known for what it is: the caller holds ZOBEKNET.DB, which only
// one run can, so no other run of ours is alive. The flag is written whole
// under a temp name (NNNNnnnn.bsy.tmp) and linked into place, so that it
// appears already holding its text: no kill leaves an empty one of ours.
class BusyFlag {
 public:
  enum class Result { kTaken, kBusy, kFailed };
  // An empty or unreadable flag older than this is a leftover of a crash.
  static constexpr int64_t kStaleSeconds = 10 * 60;

  BusyFlag(FileSystem& fs, std::string path) : fs_(fs), path_(std::move(path)) {}
  ~BusyFlag();
  BusyFlag(const BusyFlag&) = delete;
  BusyFlag& operator=(const BusyFlag&) = delete;
  // A flag of ours left by a killed run, and an empty or unreadable one
  // older than kStaleSeconds (stale_taken() then says so), are removed and
  // taken anew. kFailed with failure() saying why.
  Result take();

  bool stale_taken() const { return stale_; }
  const FileFailure& failure() const { return failure_; }

 private:
  // Makes the flag; false (with failure_ empty) when one stands there.
  bool make();
  FileSystem& fs_;
  std::string path_;
  bool held_ = false;
  bool stale_ = false;
  FileFailure failure_;
};

// Makes sure a folder stands at path that the mailer (another user,
// perhaps) may enter: made when missing and shared. False when anything
// else stands there or it cannot be made.
bool ensure_folder(FileSystem& fs, const std::string& path);

// A packet or bundle for the mailer: the temp file it was written under and
// its name.
struct HandedFile {
  std::string temp;
  std::string file;
};

// Renames each temp file that is still there to its name, then syncs the
// folder once.
bool rename_all(FileSystem& fs, const std::string& folder, const std::vector<HandedFile>& files,
                FileFailure* failure);

// Puts packets and bundles in the mailer's hands: each temp file renamed to
// its name (when the temp file is still there), the folder synced once, and
// a "^" line for each in the node's .flo (unless one is there already), the
// .flo written once and made durable. Safe to repeat after a crash at any
// point.
bool hand_to_mailer(FileSystem& fs, const OutboundNode& node, const std::vector<HandedFile>& files,
                    FileFailure* failure);

}  // namespace zobek
