// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/net/incoming_mail.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "shared/text.h"
#include "utility/net/net_files.h"
#include "utility/net/outbound.h"

namespace zobek {
namespace {

constexpr const char* kPacketFlavours[] = {"out", "cut", "dut", "hut"};
constexpr const char* kListFlavours[] = {"flo", "clo", "dlo", "hlo"};

bool ends_with_ignoring_case(const std::string& name, std::string_view end) {
  return name.size() > end.size() &&
         same_ignoring_case(std::string_view(name).substr(name.size() - end.size()), end);
}

bool read_text(FileSystem& fs, const std::string& path, std::string* text, FileFailure* failure) {
  std::unique_ptr<File> file = open_to_read(fs, path, failure);
  if (file == nullptr) return false;
  const int64_t size = file->size();
  if (size < 0) return fail(failure, path, FileStep::kSize, file->last_error());
  text->assign(static_cast<size_t>(size), '\0');
  if (file->read_at(0, reinterpret_cast<uint8_t*>(text->data()), text->size()) != size) {
    return fail(failure, path, FileStep::kRead, file->last_error());
  }
  return true;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

// The files of one list that are mail: packets and bundles not yet sent.
void listed_mail(const std::string& list, const std::string& text,
                 std::vector<IncomingFile>* files) {
  for (const std::string& line : lines_of(text)) {
    if (line.empty() || line[0] == '~') continue;  // sent already
    char after = ' ';
    std::string path = line;
    if (line[0] == '^' || line[0] == '#' || line[0] == '-') {
      after = line[0] == '#' ? '#' : '^';
      path = line.substr(1);
    }
    const size_t slash = path.rfind('/');
    if (path.empty() || path[0] != '/' || slash == std::string::npos) continue;
    IncomingFile f;
    f.folder = slash == 0 ? "/" : path.substr(0, slash);
    f.name = path.substr(slash + 1);
    f.list = list;
    f.list_line = line;
    f.after = after;
    f.bad_root = f.folder;
    if (is_packet_name(f.name) || is_bundle_name(f.name)) files->push_back(f);
  }
}

}  // namespace

bool is_packet_name(const std::string& name) { return ends_with_ignoring_case(name, ".pkt"); }

bool is_bundle_name(const std::string& name) {
  static constexpr const char* kDays[] = {"su", "mo", "tu", "we", "th", "fr", "sa"};
  if (name.size() < 5 || name[name.size() - 4] != '.') return false;
  const std::string_view day = std::string_view(name).substr(name.size() - 3, 2);
  const auto last = static_cast<unsigned char>(name.back());
  if (!std::isalnum(last)) return false;
  for (const char* d : kDays) {
    if (same_ignoring_case(day, d)) return true;
  }
  return false;
}

bool incoming_mail(FileSystem& fs, const NetSettings& settings, std::vector<IncomingFile>* files,
                   FileFailure* failure) {
  files->clear();
  if (!settings.via_tosser()) {
    std::vector<std::string> names;
    if (!list_folder(fs, settings.inbound, &names, failure)) return false;
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      if (!is_packet_name(name) && !is_bundle_name(name)) continue;
      if (fs.entry_kind_of(settings.inbound + "/" + name) != FileKind::kRegular) continue;
      files->push_back(IncomingFile{settings.inbound, name, "", "", '^', settings.inbound});
    }
    return true;
  }
  const OutboundNode node = outbound_node(settings.tosser_outbound, settings.address);
  if (!fs.is_folder(node.folder)) return true;  // nothing was ever left for us
  for (const char* flavour : kPacketFlavours) {
    const std::string name = node.base + "." + flavour;
    if (fs.entry_kind_of(node.folder + "/" + name) == FileKind::kRegular) {
      files->push_back(IncomingFile{node.folder, name, "", "", '^', node.folder});
    }
  }
  for (const char* flavour : kListFlavours) {
    const std::string list = node.folder + "/" + node.base + "." + flavour;
    if (fs.entry_kind_of(list) != FileKind::kRegular) continue;
    std::string text;
    if (!read_text(fs, list, &text, failure)) return false;
    listed_mail(list, text, files);
  }
  return true;
}

bool incoming_done(FileSystem& fs, const IncomingFile& file, bool gone, FileFailure* failure) {
  const std::string path = file.path();
  if (!gone && fs.entry_kind_of(path) == FileKind::kRegular) {
    if (file.after == '^' && !remove_file(fs, path, failure)) return false;
    if (file.after == '#') {
      std::unique_ptr<File> f = fs.open_existing(path, FileSystem::Access::kReadWrite);
      if (f == nullptr) return fail(failure, path, FileStep::kOpen, fs.last_error());
      if (!f->truncate(0)) return fail(failure, path, FileStep::kTruncate, f->last_error());
    }
  }
  if (file.list.empty()) return true;
  std::string text;
  if (!read_text(fs, file.list, &text, failure)) return false;
  std::string rest;
  bool dropped = false;
  for (const std::string& line : lines_of(text)) {
    if (!dropped && line == file.list_line) {
      dropped = true;
      continue;
    }
    if (!line.empty()) rest += line + "\r\n";
  }
  if (!dropped) return true;
  if (rest.empty()) return remove_file(fs, file.list, failure);
  return write_new_durably(fs, file.list, rest, failure);
}

}  // namespace zobek
