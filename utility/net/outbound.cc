// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/net/outbound.h"

#include <errno.h>

#include <algorithm>

#include "shared/text.h"
#include "utility/net/net_files.h"

namespace zobek {
namespace {

constexpr char kBusyMark[] = "zobekutl --net ";

std::string hex4(uint16_t v) { return hex_digits(v, 4); }

}  // namespace

OutboundNode outbound_node(const std::string& outbound, const FtnAddress& uplink) {
  const std::string node = hex4(uplink.net) + hex4(uplink.node);
  if (uplink.point == 0) return OutboundNode{outbound, node};
  return OutboundNode{outbound + "/" + node + ".pnt", "0000" + hex4(uplink.point)};
}

BusyFlag::~BusyFlag() {
  if (held_) fs_.unlink(path_);
}

bool BusyFlag::make() {
  const std::string temp = path_ + ".tmp";
  if (fs_.entry_kind_of(temp) == FileKind::kRegular && !remove_file(fs_, temp, &failure_)) {
    return false;
  }
  std::unique_ptr<File> file = create_new(fs_, temp, &failure_);
  if (file == nullptr) return false;
  const std::string mark = kBusyMark + std::to_string(fs_.process_id()) + "\n";
  // Synced before it is linked: a power cut never leaves the name with
  // none of its text.
  if (!write_bytes(*file, temp, 0, mark, &failure_) || !sync_and_close(*file, temp, &failure_)) {
    file.reset();
    fs_.unlink(temp);
    return false;
  }
  file.reset();
  const bool linked = fs_.link(temp, path_);
  const IoError why = fs_.last_error();
  fs_.unlink(temp);
  if (linked) {
    held_ = true;
    return true;
  }
  if (why.code() != EEXIST) fail(&failure_, path_, FileStep::kCreate, why);
  return false;
}

BusyFlag::Result BusyFlag::take() {
  for (int tries = 0; tries < 2; ++tries) {
    if (make()) return Result::kTaken;
    if (failure_.failed()) return Result::kFailed;
    // The mailer's flag (its own process id) is the mailer's to remove.
    std::string text(sizeof kBusyMark - 1, '\0');
    std::unique_ptr<File> old = fs_.open_existing(path_, FileSystem::Access::kRead);
    const int64_t got =
        old == nullptr ? -1 : old->read_at(0, reinterpret_cast<uint8_t*>(text.data()), text.size());
    old.reset();
    const bool ours = got == static_cast<int64_t>(text.size()) && text == kBusyMark;
    // Empty or unreadable: a writer killed before its first byte, long ago.
    const bool stale = !ours && got <= 0 && fs_.seconds_since_change(path_) >= kStaleSeconds;
    if ((!ours && !stale) || !fs_.unlink(path_)) return Result::kBusy;
    stale_ = stale_ || stale;
  }
  return Result::kBusy;
}

bool ensure_folder(FileSystem& fs, const std::string& path) {
  return fs.is_folder(path) || (fs.make_folder(path) && fs.share_folder(path, true));
}

bool rename_all(FileSystem& fs, const std::string& folder, const std::vector<HandedFile>& files,
                FileFailure* failure) {
  bool renamed = false;
  for (const HandedFile& f : files) {
    if (fs.kind_of(f.temp) != FileKind::kRegular) continue;
    if (!fs.rename(f.temp, f.file)) {
      return fail(failure, f.temp + " -> " + f.file, FileStep::kRename, fs.last_error());
    }
    renamed = true;
  }
  // The new names reach the disk with their folder; a crash before that
  // only leaves the temp names, which the next run renames again.
  return !renamed || fs.sync_dir(folder) || fail(failure, folder, FileStep::kSync, fs.last_error());
}

bool hand_to_mailer(FileSystem& fs, const OutboundNode& node, const std::vector<HandedFile>& files,
                    FileFailure* failure) {
  if (!rename_all(fs, node.folder, files, failure)) return false;
  const std::string path = node.file_list();
  const std::unique_ptr<File> list = fs.open_or_create(path);
  if (list == nullptr) return fail(failure, path, FileStep::kOpen, fs.last_error());
  const int64_t size = list->size();
  if (size < 0) return fail(failure, path, FileStep::kSize, list->last_error());
  std::string text(static_cast<size_t>(size), '\0');
  if (list->read_at(0, reinterpret_cast<uint8_t*>(text.data()), text.size()) != size) {
    return fail(failure, path, FileStep::kRead, list->last_error());
  }
  std::string add;
  for (const HandedFile& f : files) {
    // Sent already and deleted by the mailer: listing it again would only
    // make the mailer complain of a missing file.
    if (fs.kind_of(f.file) == FileKind::kMissing) continue;
    const std::string line = "^" + f.file;
    if (text.find(line + "\r\n") != std::string::npos ||
        text.find(line + "\n") != std::string::npos) {
      continue;
    }
    add += line + "\r\n";
  }
  if (add.empty())
    return list->close() || fail(failure, path, FileStep::kClose, list->last_error());
  // A list cut short by a crash gets its line ended first.
  if (!text.empty() && text.back() != '\n') add = "\r\n" + add;
  if (!write_bytes(*list, path, size, add, failure)) return false;
  if (!sync_and_close(*list, path, failure)) return false;
  // A list made by this call reaches the disk with its folder.
  return size > 0 || fs.sync_dir(node.folder) ||
         fail(failure, node.folder, FileStep::kSync, fs.last_error());
}

}  // namespace zobek
