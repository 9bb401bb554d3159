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

#include "platform/file_system.h"
#include "utility/net/ftn_address.h"

namespace zobek {

struct OutboundNode {
  std::string folder;  // where the node's files stand
  std::string base;    // "00fa0001" (net and node in four hex digits each), or "0000pppp"

  std::string busy_flag() const { return folder + "/" + base + ".bsy"; }
  std::string file_list() const { return folder + "/" + base + ".flo"; }
  std::string packet(const std::string& name) const { return folder + "/" + name + ".pkt"; }
  std::string temp(const std::string& name) const { return folder + "/" + name + ".tmp"; }
};

// outbound: the mailer's outbound folder of the uplink's zone.
OutboundNode outbound_node(const std::string& outbound, const FtnAddress& uplink);

// The node's busy flag, created with O_CREAT|O_EXCL and removed when the
// object goes. It holds "zobekutl --net" and the process id, so a flag
// that a killed run left behind is known for what it is: the caller holds
// ZOBEKNET.DB, which only one run can, so no other run of ours is alive.
class BusyFlag {
 public:
  enum class Result { kTaken, kBusy, kFailed };
  BusyFlag(FileSystem& fs, std::string path) : fs_(fs), path_(std::move(path)) {}
  ~BusyFlag();
  BusyFlag(const BusyFlag&) = delete;
  BusyFlag& operator=(const BusyFlag&) = delete;
  // A flag of ours left by a killed run is removed and taken anew.
  Result take();

 private:
  FileSystem& fs_;
  std::string path_;
  bool held_ = false;
};

// Makes sure a folder stands at path that the mailer (another user,
// perhaps) may enter: made when missing and shared. False when anything
// else stands there or it cannot be made.
bool ensure_folder(FileSystem& fs, const std::string& path);

// Puts the packet `name` in the mailer's hands: its .tmp renamed to .pkt
// (when the .tmp is still there) and a "^" line for it in the node's .flo
// (unless one is there already), the .flo made durable. Safe to repeat
// after a crash at any point. False with *error naming the file.
bool hand_to_mailer(FileSystem& fs, const OutboundNode& node, const std::string& name,
                    std::string* error);

}  // namespace zobek
