#include "utility/net/packet_sink.h"

#include "utility/net/net_files.h"
#include "utility/net/zip_bundle.h"

namespace zobek {
namespace {

constexpr size_t kPacketEndSize = 2;

std::string stem_of(const std::string& file_name) {
  return file_name.substr(0, file_name.find('.'));
}

}  // namespace

std::string export_folder(const NetSettings& s) {
  return s.via_tosser() ? s.tosser_inbound : outbound_node(s.outbound, s.uplink).folder;
}

std::string temp_file_of(const std::string& folder, const std::string& file_name) {
  const bool bundle = file_name.find('.') != std::string::npos &&
                      file_name.compare(file_name.find('.'), std::string::npos, ".pkt") != 0;
  return folder + "/" + stem_of(file_name) + (bundle ? ".zip.tmp" : ".tmp");
}

bool hand_over(NetRun& run, const std::string& file_name) {
  FileSystem& fs = run.dir.fs();
  const NetSettings& s = run.settings;
  const std::string folder = export_folder(s);
  const std::string temp = temp_file_of(folder, file_name);
  const std::string file = folder + "/" + file_name;
  FileFailure failure;
  if (s.via_tosser()) {
    // The tosser takes every packet of its inbound: the new name is all it
    // needs.
    if (fs.kind_of(temp) == FileKind::kRegular && !rename_durably(fs, temp, file, &failure)) {
      return run.fail(failure);
    }
    return true;
  }
  return hand_to_mailer(fs, outbound_node(s.outbound, s.uplink), temp, file, &failure) ||
         run.fail(failure);
}

PacketSink::PacketSink(NetRun& run)
    : run_(run), namer_(run.settings.address, run.now), folder_(export_folder(run.settings)) {}

PacketSink::~PacketSink() { drop(); }

bool PacketSink::drop() {
  if (file_ == nullptr) return true;
  run_.state.rollback();
  writer_.reset();
  file_.reset();
  run_.dir.fs().unlink(folder_ + "/" + stem_ + ".tmp");
  count_ = 0;
  lines_.clear();
  return true;
}

bool PacketSink::open() {
  if (file_ != nullptr) return true;
  FileFailure failure;
  if (!namer_.next(run_.dir.fs(), folder_, &stem_, &failure)) return run_.fail(failure);
  if (!run_.state.begin()) return run_.fail_state();
  // Made afresh, never through a link that stands at the name: the name is
  // one nothing in the folder starts with.
  const std::string temp = folder_ + "/" + stem_ + ".tmp";
  file_ = create_new(run_.dir.fs(), temp, &failure);
  if (file_ == nullptr) {
    run_.state.rollback();
    return run_.fail(failure);
  }
  PacketHeader header;
  header.origin = run_.settings.address;
  header.destination = run_.settings.uplink;
  header.time = run_.now;
  header.password = run_.settings.password;
  writer_ = std::make_unique<PacketWriter>(*file_, header);
  return true;
}

bool PacketSink::add(const PackedMessage& m, std::string line) {
  packed_.clear();
  append_packed_message(&packed_, m);
  const int64_t limit = run_.settings.max_packet_kb * 1024;
  if (count_ > 0 &&
      writer_->bytes_written() + static_cast<int64_t>(packed_.size() + kPacketEndSize) > limit) {
    if (!finish() || !open()) return false;
  }
  if (!open()) return false;
  const std::string temp = folder_ + "/" + stem_ + ".tmp";
  if (!writer_->add_packed(packed_)) {
    return run_.fail(FileFailure{temp, FileStep::kWrite, file_->last_error()});
  }
  ++count_;
  lines_.push_back(std::move(line));
  return true;
}

bool PacketSink::finish() {
  if (file_ == nullptr) return true;
  if (count_ == 0) return drop();
  FileSystem& fs = run_.dir.fs();
  const std::string temp = folder_ + "/" + stem_ + ".tmp";
  const int64_t bytes = writer_->bytes_written() + static_cast<int64_t>(kPacketEndSize);
  if (!writer_->finish()) {
    const FileFailure failure{temp, FileStep::kWrite, file_->last_error()};
    drop();
    return run_.fail(failure);
  }
  writer_.reset();
  if (!file_->close()) {
    const FileFailure failure{temp, FileStep::kClose, file_->last_error()};
    drop();
    return run_.fail(failure);
  }
  std::string name = stem_ + ".pkt";
  if (run_.settings.zip_bundles) {
    name = stem_ + bundle_extension(run_.now);
    const std::string bundle_temp = temp_file_of(folder_, name);
    FileFailure failure;
    std::unique_ptr<File> bundle = create_new(fs, bundle_temp, &failure);
    if (bundle == nullptr ||
        !write_zip_bundle(fs, temp, stem_ + ".pkt", *bundle, bundle_temp, &failure)) {
      bundle.reset();
      fs.unlink(bundle_temp);
      drop();
      return run_.fail(failure);
    }
  }
  // Its name reaches the disk before the database says it is there.
  if (!fs.sync_dir(folder_)) {
    const FileFailure failure{folder_, FileStep::kSync, fs.last_error()};
    drop();
    if (run_.settings.zip_bundles) fs.unlink(temp_file_of(folder_, name));
    return run_.fail(failure);
  }
  run_.at("packet written");
  if (!run_.state.add_packet(name) || !run_.state.commit()) {
    const std::string error = run_.state.error();
    drop();
    if (run_.settings.zip_bundles) fs.unlink(temp_file_of(folder_, name));
    return run_.fail(error);
  }
  file_.reset();
  // Committed: the messages are sent as far as this board knows.
  for (const std::string& line : lines_) run_.log.event(line);
  lines_.clear();
  const int count = count_;
  count_ = 0;
  if (run_.settings.zip_bundles) fs.unlink(temp);  // the packet lives on in its bundle
  if (!hand_over(run_, name)) return false;
  if (!run_.state.begin() || !run_.state.drop_packet(name) || !run_.state.commit()) {
    run_.state.rollback();
    return run_.fail_state();
  }
  run_.log.event("net: packet " + name + " written for " + run_.settings.uplink.text() + ": " +
                 std::to_string(count) + (count == 1 ? " message, " : " messages, ") +
                 std::to_string(bytes) + " bytes");
  return true;
}

}  // namespace zobek
