// SPDX-License-Identifier: GPL-2.0-or-later
// ZOBEKNET.CFG, the sysop's settings of the network exchange, in the door
// directory: "name = value" lines, "#" starting a comment, blank lines
// ignored. Without the file the board runs without a network.
// docs/network.md describes every key for sysops.
#pragma once

#include <string>
#include <vector>

#include "shared/door_dir.h"
#include "utility/net/ftn_address.h"
#include "utility/net/node_pattern.h"

namespace zobek {

inline constexpr const char* kNetSettingsFile = "ZOBEKNET.CFG";
inline constexpr const char* kDefaultArea = "ZOBEK_ADS";
inline constexpr int kDefaultMaxFarAds = 2000;

struct NetSettings {
  FtnAddress address;    // this board
  FtnAddress uplink;     // the hub it exchanges all mail with
  std::string password;  // agreed with the hub; may be empty
  std::string area = kDefaultArea;
  // Absolute folder paths. A board whose own mailer carries ZOBEK's mail
  // names the mailer's outbound and inbound; a board where ZOBEK is a link
  // of the board's tosser names the tosser's inbound (where ZOBEK's packets
  // go to be tossed) and outbound (where the tosser leaves ZOBEK's mail,
  // binkley style, for ZOBEK's address) instead.
  std::string outbound;
  std::string inbound;
  std::string tosser_inbound;
  std::string tosser_outbound;
  // Where mail that is not ZOBEK's is kept whole for the tosser; by default
  // "foreign" in the inbound (or in the tosser's inbound).
  std::string foreign;
  std::string origin;  // default: the board's name (line 2 of ZOBEK.CNF)
  bool share_phone = false;
  std::string unmatched_category;         // empty: far ads of unknown categories are skipped
  bool zip_bundles = false;               // packer = zip: packets go out in ARCmail bundles
  int64_t max_packet_kb = 512;            // an export is split into packets of at most this size
  std::vector<NodePattern> ignore_nodes;  // nothing from these homes is taken
  int max_far_ads = kDefaultMaxFarAds;    // live far ads of one home board

  bool via_tosser() const { return !tosser_inbound.empty(); }
  // The folder packets for the uplink go to: the tosser's inbound, or the
  // mailer's outbound.
  const std::string& export_folder() const { return via_tosser() ? tosser_inbound : outbound; }
};

enum class SettingsResult { kRead, kMissing, kBad };

// Reads dir's ZOBEKNET.CFG into *settings. kBad with *error naming the
// file, the line and the key: an unknown or repeated key, a value that is
// not of its form, a required key (address, uplink, and outbound and inbound
// or tosser_inbound and tosser_outbound) left out or the two pairs mixed. A password is never
// quoted in an error.
SettingsResult read_net_settings(const DoorDir& dir, NetSettings* settings, std::string* error);

// The parse of the file's text alone; board_name is the origin's default.
bool parse_net_settings(std::string_view text, std::string_view board_name, NetSettings* settings,
                        std::string* error);

}  // namespace zobek
