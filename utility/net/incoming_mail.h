// SPDX-License-Identifier: GPL-2.0-or-later
// Where a run finds the mail it reads. A board whose mailer is ZOBEK's own
// has it in the inbound: every packet (*.pkt) and ARCmail bundle standing
// there. A board where ZOBEK is a link of the board's tosser has it where
// the tosser left it for ZOBEK's address in its binkley-style outbound, as
// for a mailer: the packets NNNNnnnn.out (.cut, .dut, .hut) and the files
// listed in NNNNnnnn.flo (.clo, .dlo, .hlo), taken under that address's
// busy flag. Once a file is read whole (or kept aside), done() removes it
// as a mailer that sent it would: the file with its line of the list.
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "shared/file_failure.h"
#include "utility/net/net_settings.h"

namespace zobek {

struct IncomingFile {
  std::string folder;  // where the file stands
  std::string name;
  std::string list;       // the file list that names it; empty in the inbound
  std::string list_line;  // its line there, as it stands
  char after = '^';       // what the list asks once it is sent: '^' erase, '#' empty, ' ' keep
  // Where bad/ is for it: its own folder, or for a packet of a bundle the
  // bundle's.
  std::string bad_root;

  std::string path() const { return folder + "/" + name; }
};

// The mail waiting for this board, packets and bundles, in the order it is
// best read (by name within each place).
bool incoming_mail(FileSystem& fs, const NetSettings& settings, std::vector<IncomingFile>* files,
                   FileFailure* failure);

// What a mailer does with a file it has sent: erased (or emptied, or left,
// as its list says) and its line taken out of the list. `gone`: the file was
// moved away already (to bad/ or foreign/).
bool incoming_done(FileSystem& fs, const IncomingFile& file, bool gone, FileFailure* failure);

// Whether the name is a packet's (*.pkt) or an ARCmail bundle's (a day of
// the week in two letters and a digit or letter: *.su0, *.mo9, *.fra).
bool is_packet_name(const std::string& name);
bool is_bundle_name(const std::string& name);

}  // namespace zobek
