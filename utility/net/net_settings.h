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
  std::string outbound;  // absolute folder paths
  std::string inbound;
  std::string origin;  // default: the board's name (line 2 of ZOBEK.CNF)
  bool share_phone = false;
  std::string unmatched_category;         // empty: far ads of unknown categories are skipped
  std::vector<NodePattern> ignore_nodes;  // nothing from these homes is taken
  int max_far_ads = kDefaultMaxFarAds;    // live far ads of one home board
};

enum class SettingsResult { kRead, kMissing, kBad };

// Reads dir's ZOBEKNET.CFG into *settings. kBad with *error naming the
// file, the line and the key: an unknown or repeated key, a value that is
// not of its form, a required key (address, uplink, outbound, inbound)
// left out. A password is never quoted in an error.
SettingsResult read_net_settings(const DoorDir& dir, NetSettings* settings, std::string* error);

// The parse of the file's text alone; board_name is the origin's default.
bool parse_net_settings(std::string_view text, std::string_view board_name, NetSettings* settings,
                        std::string* error);

}  // namespace zobek
