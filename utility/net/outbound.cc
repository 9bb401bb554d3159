#include "utility/net/outbound.h"

#include <algorithm>

#include "shared/text.h"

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

BusyFlag::Result BusyFlag::take() {
  for (int tries = 0; tries < 2; ++tries) {
    std::unique_ptr<File> file = fs_.create_exclusive(path_);
    if (file != nullptr) {
      const std::string mark = kBusyMark + std::to_string(fs_.process_id()) + "\n";
      file->write_at(0, reinterpret_cast<const uint8_t*>(mark.data()), mark.size());
      file->close();
      held_ = true;
      return Result::kTaken;
    }
    if (fs_.entry_kind_of(path_) == FileKind::kMissing) return Result::kFailed;
    // The mailer's flag (its own process id) is the mailer's to remove.
    std::string text(sizeof kBusyMark - 1, '\0');
    std::unique_ptr<File> old = fs_.open_existing(path_, FileSystem::Access::kRead);
    if (old == nullptr ||
        old->read_at(0, reinterpret_cast<uint8_t*>(text.data()), text.size()) !=
            static_cast<int64_t>(text.size()) ||
        text != kBusyMark || !fs_.unlink(path_)) {
      return Result::kBusy;
    }
  }
  return Result::kBusy;
}

bool ensure_folder(FileSystem& fs, const std::string& path) {
  return fs.is_folder(path) || (fs.make_folder(path) && fs.share_folder(path, true));
}

bool hand_to_mailer(FileSystem& fs, const OutboundNode& node, const std::string& name,
                    std::string* error) {
  const std::string temp = node.temp(name);
  const std::string packet = node.packet(name);
  if (fs.kind_of(temp) == FileKind::kRegular) {
    if (!fs.rename(temp, packet)) {
      *error = temp + ": cannot be renamed to " + packet;
      return false;
    }
    // The new name reaches the disk with its folder; a crash before that
    // only leaves the temp name, which the next run renames again.
    fs.sync_dir(packet.substr(0, packet.rfind('/')));
  }
  // Sent already and deleted by the mailer: listing it again would only
  // make the mailer complain of a missing file.
  if (fs.kind_of(packet) == FileKind::kMissing) return true;
  const std::unique_ptr<File> list = fs.open_or_create(node.file_list());
  if (list == nullptr) {
    *error = node.file_list() + ": cannot be opened or created";
    return false;
  }
  const int64_t size = list->size();
  std::string text(static_cast<size_t>(std::max<int64_t>(size, 0)), '\0');
  if (size < 0 || list->read_at(0, reinterpret_cast<uint8_t*>(text.data()), text.size()) != size) {
    *error = node.file_list() + ": cannot be read";
    return false;
  }
  const std::string line = "^" + packet;
  if (text.find(line + "\r\n") != std::string::npos ||
      text.find(line + "\n") != std::string::npos) {
    return list->close();
  }
  std::string add = line + "\r\n";
  // A list cut short by a crash gets its line ended first.
  if (!text.empty() && text.back() != '\n') add = "\r\n" + add;
  if (!list->write_at(size, reinterpret_cast<const uint8_t*>(add.data()), add.size()) ||
      !list->sync() || !list->close()) {
    *error = node.file_list() + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace zobek
