// SPDX-License-Identifier: GPL-2.0-or-later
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
  return folder + "/" + stem_of(file_name) + (bundle ? kBundleTempEnd : kPacketTempEnd);
}

bool hand_over(NetRun& run, const std::vector<std::string>& file_names, bool older_temps) {
  FileSystem& fs = run.dir.fs();
  const NetSettings& s = run.settings;
  const std::string folder = export_folder(s);
  std::vector<HandedFile> files;
  for (const std::string& name : file_names) {
    const std::string temp =
        older_temps ? folder + "/" + stem_of(name) + ".tmp" : temp_file_of(folder, name);
    files.push_back(HandedFile{temp, folder + "/" + name});
  }
  FileFailure failure;
  // The tosser takes every packet of its inbound: the new names are all it
  // needs.
  const bool ok = s.via_tosser()
                      ? rename_all(fs, folder, files, &failure)
                      : hand_to_mailer(fs, outbound_node(s.outbound, s.uplink), files, &failure);
  return ok || run.fail(failure);
}

PacketSink::PacketSink(NetRun& run)
    : run_(run), namer_(run.settings.address, run.now), folder_(export_folder(run.settings)) {}

PacketSink::~PacketSink() { drop(); }

bool PacketSink::drop() {
  FileSystem& fs = run_.dir.fs();
  if (open_batch_) run_.state.rollback();
  open_batch_ = false;
  writer_.reset();
  if (file_ != nullptr) {
    file_.reset();
    fs.unlink(folder_ + "/" + stem_ + kPacketTempEnd);
  }
  for (const Sealed& p : batch_) {
    fs.unlink(temp_file_of(folder_, p.name));
    fs.unlink(folder_ + "/" + p.name.substr(0, 8) + kPacketTempEnd);
  }
  batch_.clear();
  batch_bytes_ = 0;
  count_ = 0;
  lines_.clear();
  line_ends_.clear();
  return true;
}

bool PacketSink::open() {
  if (file_ != nullptr) return true;
  FileFailure failure;
  if (!namer_.next(run_.dir.fs(), folder_, &stem_, &failure)) return run_.fail(failure);
  if (!open_batch_) {
    if (!run_.state.begin()) return run_.fail_state();
    open_batch_ = true;
  }
  // Made afresh, never through a link that stands at the name: the name is
  // one nothing in the folder starts with.
  const std::string temp = folder_ + "/" + stem_ + kPacketTempEnd;
  file_ = create_new(run_.dir.fs(), temp, &failure);
  if (file_ == nullptr) {
    drop();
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

bool PacketSink::add(const PackedMessage& m, std::string_view line) {
  packed_.clear();
  append_packed_message(&packed_, m);
  const int64_t limit = run_.settings.max_packet_kb * 1024;
  if (count_ > 0 &&
      writer_->bytes_written() + static_cast<int64_t>(packed_.size() + kPacketEndSize) > limit) {
    if (!seal()) return false;
    if (batch_bytes_ >= kBatchBytes && !commit_batch()) return false;
  }
  if (!open()) return false;
  if (!writer_->add_packed(packed_)) {
    const FileFailure failure{folder_ + "/" + stem_ + kPacketTempEnd, FileStep::kWrite,
                              file_->last_error()};
    drop();
    return run_.fail(failure);
  }
  ++count_;
  lines_.append(line);
  line_ends_.push_back(lines_.size());
  return true;
}

bool PacketSink::seal() {
  FileSystem& fs = run_.dir.fs();
  const std::string temp = folder_ + "/" + stem_ + kPacketTempEnd;
  const int64_t bytes = writer_->bytes_written() + static_cast<int64_t>(kPacketEndSize);
  // Its bytes are made durable with the batch's (one sync for them all).
  if (!writer_->finish(false) || !file_->close()) {
    const FileFailure failure{temp, FileStep::kWrite, file_->last_error()};
    drop();
    return run_.fail(failure);
  }
  writer_.reset();
  file_.reset();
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
      fs.unlink(temp);
      drop();
      return run_.fail(failure);
    }
    fs.unlink(temp);  // the packet lives on in its bundle
  }
  batch_.push_back(Sealed{name, count_, bytes});
  batch_bytes_ += bytes;
  count_ = 0;
  return true;
}

bool PacketSink::commit_batch() {
  if (batch_.empty()) {
    if (open_batch_) run_.state.rollback();
    open_batch_ = false;
    return true;
  }
  FileSystem& fs = run_.dir.fs();
  // The packets' bytes and names reach the disk before the database says
  // they are there.
  if (!fs.sync_file_system(folder_)) {
    const FileFailure failure{folder_, FileStep::kSync, fs.last_error()};
    drop();
    return run_.fail(failure);
  }
  run_.at("packet written");
  bool ok = true;
  for (const Sealed& p : batch_) ok = ok && run_.state.add_packet(p.name);
  if (!ok || !run_.state.commit()) {
    const std::string error = run_.state.error();
    drop();
    return run_.fail(error);
  }
  open_batch_ = false;
  // Committed: the messages are sent as far as this board knows.
  size_t begin = 0;
  for (const size_t end : line_ends_) {
    run_.log.event(std::string_view(lines_).substr(begin, end - begin));
    begin = end;
  }
  lines_.clear();
  line_ends_.clear();
  run_.log.flush();
  std::vector<Sealed> batch = std::move(batch_);
  batch_.clear();
  batch_bytes_ = 0;
  std::vector<std::string> names;
  for (const Sealed& p : batch) names.push_back(p.name);
  if (!hand_over(run_, names)) return false;
  if (!run_.state.begin()) return run_.fail_state();
  for (const Sealed& p : batch) ok = ok && run_.state.drop_packet(p.name);
  if (!ok || !run_.state.commit()) {
    run_.state.rollback();
    return run_.fail_state();
  }
  for (const Sealed& p : batch) {
    run_.log.event("net: packet " + p.name + " written for " + run_.settings.uplink.text() + ": " +
                   std::to_string(p.messages) + (p.messages == 1 ? " message, " : " messages, ") +
                   std::to_string(p.bytes) + " bytes");
  }
  run_.log.flush();
  return true;
}

bool PacketSink::finish() {
  if (file_ != nullptr) {
    if (count_ == 0) {
      writer_.reset();
      file_.reset();
      run_.dir.fs().unlink(folder_ + "/" + stem_ + kPacketTempEnd);
    } else if (!seal()) {
      return false;
    }
  }
  return commit_batch();
}

}  // namespace zobek
