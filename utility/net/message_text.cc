// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/net/message_text.h"

#include <algorithm>
#include <cctype>

#include "shared/text.h"

namespace zobek {
namespace {

constexpr size_t kMaxOriginLine = 79;

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

FtnText parse_ftn_text(std::string_view text) {
  FtnText out;
  // SEEN-BY lines close a message; one that text follows is a line a
  // writer typed ("SEEN-BY: 1/1" in an ad), and stays the reader's.
  std::vector<std::string> seen_by;
  bool first = true;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\r', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view part = text.substr(at, end - at);
    std::string line(part);
    if (part.find('\n') != std::string_view::npos) {
      line.erase(std::remove(line.begin(), line.end(), '\n'), line.end());
    }
    at = end + 1;
    if (first && starts_with(line, "AREA:")) {
      out.area = line.substr(5);
      while (!out.area.empty() && out.area.back() == ' ') out.area.pop_back();
    } else if (!line.empty() && line[0] == kKludgeMark) {
      out.kludges.push_back(line.substr(1));
    } else if (starts_with(line, "SEEN-BY: ")) {
      seen_by.push_back(std::move(line));
    } else {
      for (std::string& typed : seen_by) out.lines.push_back(std::move(typed));
      seen_by.clear();
      out.lines.push_back(std::move(line));
    }
    first = false;
  }
  for (const std::string& line : seen_by) out.seen_by.push_back(line.substr(9));
  // The text's own last CR leaves no empty line behind it.
  return out;
}

std::optional<std::string> kludge_value(const FtnText& text, std::string_view name) {
  for (const std::string& k : text.kludges) {
    if (k.size() <= name.size() || k.compare(0, name.size(), name) != 0) continue;
    std::string_view rest = std::string_view(k).substr(name.size());
    // The character after the name must be a colon or a blank, so "MSGID" does not match "MSGIDX:
    // 1".
    if (rest.front() == ':')
      rest.remove_prefix(1);
    else if (rest.front() != ' ')
      continue;
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    return std::string(rest);
  }
  return std::nullopt;
}

std::string build_ftn_text(std::string_view area, const std::vector<std::string>& kludges,
                           const std::vector<std::string>& lines) {
  std::string out;
  if (!area.empty()) out.append("AREA:").append(area).push_back('\r');
  for (const std::string& k : kludges) out.append(1, kKludgeMark).append(k).push_back('\r');
  for (const std::string& l : lines) out.append(l).push_back('\r');
  return out;
}

std::vector<std::string> echomail_trailer(std::string_view program, std::string_view origin,
                                          const FtnAddress& self, const FtnAddress& uplink) {
  std::vector<std::string> out;
  out.push_back("--- " + std::string(program));
  const std::string tail = " (" + self.text() + ")";
  const std::string head = " * Origin: ";
  // For 2:250/1 the head takes 11 and the tail 10, leaving 58 characters. The longest address,
  // with four five-digit parts, leaves 42, so the subtraction cannot wrap.
  const size_t room = kMaxOriginLine - head.size() - tail.size();
  out.push_back(head + std::string(origin.substr(0, room)) + tail);
  // Points are not listed: SEEN-BY and PATH name the boards they belong to.
  FtnAddress a = self.boss(), b = uplink.boss();
  if (std::make_pair(b.net, b.node) < std::make_pair(a.net, a.node)) std::swap(a, b);
  std::string seen = "SEEN-BY: " + std::to_string(a.net) + "/" + std::to_string(a.node);
  // A second board on the same net is written by its node alone: 250/1 and 250/10 give "250/1 10",
  // while 250/1 and 251/3 give "250/1 251/3". A point and its own boss are one board and stand
  // once.
  if (!(a.net == b.net && a.node == b.node)) {
    seen += " " + (a.net == b.net ? std::string() : std::to_string(b.net) + "/") +
            std::to_string(b.node);
  }
  out.push_back(seen);
  // Carries its own mark because it travels among the lines; parse_ftn_text therefore files it
  // under kludges.
  out.push_back(std::string(1, kKludgeMark) + "PATH: " + std::to_string(self.net) + "/" +
                std::to_string(self.node));
  return out;
}

std::string serial_id(const FtnAddress& address, uint32_t serial) {
  return serial_id(address.text(), serial);
}

std::string serial_id(std::string_view address_text, uint32_t serial) {
  std::string id;
  assign_serial_id(&id, address_text, serial);
  return id;
}

void assign_serial_id(std::string* id, std::string_view address_text, uint32_t serial) {
  id->assign(address_text).append(" ").append(hex_digits(serial, 8));
}

std::optional<FtnAddress> serial_id_address(std::string_view id) {
  const size_t blank = id.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const std::string_view hex = id.substr(blank + 1);
  // A second blank in the id is no hex digit and fails here. The cast is needed because isxdigit
  // is undefined for negative char values.
  if (hex.empty() || hex.size() > 8 || !std::all_of(hex.begin(), hex.end(), [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c));
      })) {
    return std::nullopt;
  }
  return parse_ftn_address(id.substr(0, blank));
}

}  // namespace zobek
