// SPDX-License-Identifier: GPL-2.0-or-later
// Where one export's messages go: packets of at most max_packet_kb, in
// batches of about kBatchBytes, each batch with the database's changes for
// its messages in a transaction of its own. A packet is written under a
// temp name the mailer and the tosser ignore (and packed into an ARCmail
// bundle with packer = zip); a batch's packets are made durable with their
// names in one sync of the file system, recorded in the database in the
// batch's transaction, committed, and only then handed over together: to
// the mailer's outbound with their lines in the uplink's .flo, or into the
// tosser's inbound. The log lines of its messages are written once the
// batch is committed, so a run that fails never logs an ad as sent; the
// batch bounds what is held for them.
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
  bool add(const PackedMessage& m, std::string_view line);
  // Finishes the open packet and commits and hands over the batch.
  bool finish();

  static constexpr int64_t kBatchBytes = 8 * 1024 * 1024;

 private:
  // Ends the open packet and adds it to the batch.
  bool seal();
  bool commit_batch();
  bool drop();
  NetRun& run_;
  PacketNamer namer_;
  std::string folder_;  // where packets are written
  std::string stem_;
  std::unique_ptr<File> file_;
  std::unique_ptr<PacketWriter> writer_;
  int count_ = 0;  // messages in the open packet
  bool open_batch_ = false;
  struct Sealed {
    std::string name;  // "6b3a2e8f.pkt", "6b3a2e8f.su0"
    int messages = 0;
    int64_t bytes = 0;
  };
  std::vector<Sealed> batch_;
  int64_t batch_bytes_ = 0;
  // The log lines of the batch's messages, one after another, and where
  // each ends.
  std::string lines_;
  std::vector<size_t> line_ends_;
  std::string packed_;
};

// The folder packets for the uplink are written in.
std::string export_folder(const NetSettings& settings);

// The temp files packets and bundles are written under, "6b3a2e8f.zobek.tmp"
// and "6b3a2e8f.zobek-zip.tmp": names no mailer or tosser takes, and that
// no other program's file in a shared folder has, so that a run may remove
// the ones a killed run left.
inline constexpr const char* kPacketTempEnd = ".zobek.tmp";
inline constexpr const char* kBundleTempEnd = ".zobek-zip.tmp";
std::string temp_file_of(const std::string& folder, const std::string& file_name);

// Hands packets and bundles that are committed over to the mailer or the
// tosser (safe to repeat after a crash). older_temps: packets of an older
// version, whose temp file was "6b3a2e8f.tmp".
bool hand_over(NetRun& run, const std::vector<std::string>& file_names, bool older_temps = false);

}  // namespace zobek
