// Where one export's messages go: packets of at most max_packet_kb, each
// with the database's changes for its messages in a transaction of its
// own. A packet is written under a temp name the mailer and the tosser
// ignore, synced (and packed into an ARCmail bundle with packer = zip),
// recorded in the database in that transaction, committed, and only then
// handed over: to the mailer's outbound with a line in the uplink's .flo,
// or into the tosser's inbound. The log lines of its messages are written
// once it is committed, so a run that fails never logs an ad as sent.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "utility/net/net_run.h"
#include "utility/net/outbound.h"
#include "utility/net/packet.h"
#include "utility/net/packet_names.h"

namespace zobek {

class PacketSink {
 public:
  explicit PacketSink(NetRun& run);
  // A packet still open is dropped: its transaction rolled back, its temp
  // file removed.
  ~PacketSink();
  PacketSink(const PacketSink&) = delete;
  PacketSink& operator=(const PacketSink&) = delete;

  // Opens a packet, and the transaction its messages are recorded in, when
  // none is open: before a message's numbers are taken.
  bool open();
  // Adds a message; when the packet would grow past the limit with it, the
  // packet is finished first and a new one opened. `line` goes to the log
  // once the message's packet is committed.
  bool add(const PackedMessage& m, std::string line);
  // Finishes the open packet.
  bool finish();

 private:
  bool drop();
  NetRun& run_;
  PacketNamer namer_;
  std::string folder_;  // where packets are written
  std::string stem_;
  std::unique_ptr<File> file_;
  std::unique_ptr<PacketWriter> writer_;
  int count_ = 0;
  std::vector<std::string> lines_;
  std::string packed_;
};

// The folder packets for the uplink are written in.
std::string export_folder(const NetSettings& settings);

// The temp file a packet or bundle of that name is written under.
std::string temp_file_of(const std::string& folder, const std::string& file_name);

// Hands a packet or bundle that is committed over to the mailer or the
// tosser (safe to repeat after a crash).
bool hand_over(NetRun& run, const std::string& file_name);

}  // namespace zobek
