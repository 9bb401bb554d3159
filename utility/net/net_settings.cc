// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/net/net_settings.h"

#include <cctype>
#include <set>
#include <vector>

#include "shared/records.h"
#include "shared/text.h"
#include "shared/text_reader.h"

namespace zobek {
namespace {

constexpr size_t kMaxAreaTag = 60;
constexpr size_t kMaxOrigin = 60;

// Bytes are compared as unsigned, so those from 128 up pass even where char is signed. An empty
// value fails.
bool printable_word(std::string_view v) {
  for (char c : v) {
    const auto b = static_cast<unsigned char>(c);
    if (b <= ' ' || b == 127) return false;
  }
  return !v.empty();
}

// Unlike printable_word, this accepts blanks and the empty string, so a key that needs a value
// must test for emptiness itself.
bool printable_text(std::string_view v) {
  for (char c : v) {
    const auto b = static_cast<unsigned char>(c);
    if (b < ' ' || b == 127) return false;
  }
  return true;
}

// A value of 45 bytes comes out as its first 40, then three dots, all in quotes; bytes outside
// printable ASCII become question marks, so control bytes never reach the message.
std::string quoted(std::string_view v) {
  std::string out = "\"";
  for (char c : v.substr(0, 40)) {
    const auto b = static_cast<unsigned char>(c);
    out.push_back(b >= ' ' && b < 127 ? c : '?');
  }
  if (v.size() > 40) out += "...";
  return out + "\"";
}

// The board's name, line 2 of ZOBEK.CNF; empty when it cannot be read.
std::string board_name_of(const DoorDir& dir) {
  TextReader reader;
  if (!reader.open(dir, kConfigFile)) return "";
  std::string line;
  for (int n = 1; n <= 2; ++n) {
    if (reader.read_line(&line) != TextReader::Result::kLine) return "";
  }
  reader.close();
  trim_left(line);
  trim_right(line);
  return line;
}

}  // namespace

bool parse_net_settings(std::string_view text, std::string_view board_name, NetSettings* settings,
                        std::string* error) {
  NetSettings s;
  s.origin = std::string(board_name);
  std::set<std::string> seen;
  int line_no = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(at, end - at));
    at = end + 1;
    ++line_no;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    trim_left(line);
    trim_right(line);
    if (line.empty()) continue;
    const std::string where = std::string(kNetSettingsFile) + " line " + std::to_string(line_no);
    const size_t eq = line.find('=');
    if (eq == std::string::npos) {
      *error = where + ": expected \"name = value\", found " + quoted(line);
      return false;
    }
    std::string key = line.substr(0, eq);
    std::string value = line.substr(eq + 1);
    trim_right(key);
    trim_left(value);
    // Names in any letter case, as in the kit configuration.
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto bad = [&](const std::string& what) {
      *error = where + ": " + key + ": " + what;
      return false;
    };
    if (!seen.insert(key).second) return bad("set twice");
    if (key == "address" || key == "uplink") {
      const std::optional<FtnAddress> a = parse_ftn_address(value);
      if (!a) return bad(quoted(value) + " is not an address of the form zone:net/node[.point]");
      (key == "address" ? s.address : s.uplink) = *a;
    } else if (key == "password") {
      // Never quoted: the value is a secret shared with the hub.
      if (value.size() > 8 || !(value.empty() || printable_word(value))) {
        return bad("must be at most 8 characters without blanks");
      }
      s.password = value;
    } else if (key == "area") {
      if (!printable_word(value) || value.size() > kMaxAreaTag) {
        return bad(quoted(value) + " is not an echo tag (one word, at most 60 characters)");
      }
      upper_case(value);
      s.area = value;
    } else if (key == "outbound" || key == "inbound" || key == "tosser_inbound" ||
               key == "tosser_outbound" || key == "foreign") {
      // The mailer reads the paths of the file list from its own folder, so
      // they must not depend on where zobekutl was started.
      if (value.empty() || value[0] != '/' || !printable_text(value)) {
        return bad("needs the absolute path of a folder");
      }
      while (value.size() > 1 && value.back() == '/') value.pop_back();
      (key == "outbound"          ? s.outbound
       : key == "inbound"         ? s.inbound
       : key == "tosser_inbound"  ? s.tosser_inbound
       : key == "tosser_outbound" ? s.tosser_outbound
                                  : s.foreign) = value;
    } else if (key == "origin") {
      if (!printable_text(value) || value.size() > kMaxOrigin) {
        return bad("must be printable text of at most 60 characters");
      }
      s.origin = value;
    } else if (key == "share_phone") {
      if (value == "yes") {
        s.share_phone = true;
      } else if (value == "no") {
        s.share_phone = false;
      } else {
        return bad(quoted(value) + " is neither yes nor no");
      }
    } else if (key == "packer") {
      if (value == "zip") {
        s.zip_bundles = true;
      } else if (value == "none") {
        s.zip_bundles = false;
      } else {
        return bad(quoted(value) + " is neither zip nor none");
      }
    } else if (key == "max_packet_kb") {
      const bool digits = !value.empty() && value.size() <= 6 &&
                          value.find_first_not_of("0123456789") == std::string::npos;
      if (!digits || std::stol(value) < 16) {
        return bad(quoted(value) + " is not a size in kilobytes of at least 16");
      }
      s.max_packet_kb = std::stol(value);
    } else if (key == "unmatched_category") {
      if (!printable_text(value)) return bad("must be printable text");
      s.unmatched_category = value;
    } else if (key == "ignore_nodes") {
      std::string wrong;
      const auto patterns = parse_node_patterns(value, &wrong);
      if (!patterns) {
        return bad(quoted(wrong) + " is neither an address nor a pattern such as 2:250/*");
      }
      s.ignore_nodes = *patterns;
    } else if (key == "max_far_ads") {
      const int n = value.empty() || value.size() > 7 ||
                            value.find_first_not_of("0123456789") != std::string::npos
                        ? 0
                        : std::stoi(value);
      if (n < 1) return bad(quoted(value) + " is not a number from 1 to 9999999");
      s.max_far_ads = n;
    } else {
      *error = where + ": unknown setting " + quoted(key);
      return false;
    }
  }
  const bool mailer = seen.count("outbound") + seen.count("inbound") > 0;
  const bool tosser = seen.count("tosser_inbound") + seen.count("tosser_outbound") > 0;
  if (mailer && tosser) {
    *error = std::string(kNetSettingsFile) +
             ": outbound and inbound (a mailer of ZOBEK's own) and tosser_inbound and "
             "tosser_outbound (ZOBEK as a link of the board's tosser) exclude each other";
    return false;
  }
  std::vector<const char*> required = {"address", "uplink"};
  if (tosser) {
    required.insert(required.end(), {"tosser_inbound", "tosser_outbound"});
  } else {
    required.insert(required.end(), {"outbound", "inbound"});
  }
  for (const char* key : required) {
    if (seen.count(key) == 0) {
      *error = std::string(kNetSettingsFile) + ": " + key + ": missing (it has no default)";
      return false;
    }
  }
  if (s.foreign.empty()) s.foreign = (tosser ? s.tosser_inbound : s.inbound) + "/foreign";
  if (s.foreign == s.inbound || s.foreign == s.tosser_outbound) {
    *error = std::string(kNetSettingsFile) +
             ": foreign: must be a folder of its own, not the one ZOBEK reads its mail from";
    return false;
  }
  if (s.address == s.uplink) {
    *error = std::string(kNetSettingsFile) + ": uplink: is this board's own address";
    return false;
  }
  *settings = s;
  return true;
}

SettingsResult read_net_settings(const DoorDir& dir, NetSettings* settings, std::string* error) {
  if (dir.fs().kind_of(dir.path_of(kNetSettingsFile)) == FileKind::kMissing) {
    *error = std::string(kNetSettingsFile) + " is missing in " + dir.root() +
             ": the network is off (see docs/network.md)";
    return SettingsResult::kMissing;
  }
  std::string text;
  FileFailure failure;
  if (!dir.read_all(kNetSettingsFile, &text, &failure)) {
    *error = failure.failed() ? failure.text()
                              : std::string(kNetSettingsFile) + ": read: reason unknown";
    return SettingsResult::kBad;
  }
  return parse_net_settings(text, board_name_of(dir), settings, error) ? SettingsResult::kRead
                                                                       : SettingsResult::kBad;
}

}  // namespace zobek
