// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/net/zip_bundle.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <vector>

namespace zobek {
namespace {

constexpr size_t kChunk = 64 * 1024;

// The library's side of an open File: it reads and writes through these,
// at the offset it has reached.
struct Stream {
  File* file = nullptr;
  int64_t offset = 0;
  std::vector<char> buffer;
  bool failed = false;
};

la_ssize_t write_to_file(struct archive*, void* data, const void* bytes, size_t n) {
  auto* s = static_cast<Stream*>(data);
  if (!s->file->write_at(s->offset, static_cast<const uint8_t*>(bytes), n)) {
    s->failed = true;
    return -1;
  }
  s->offset += static_cast<int64_t>(n);
  return static_cast<la_ssize_t>(n);
}

la_ssize_t read_from_file(struct archive*, void* data, const void** bytes) {
  auto* s = static_cast<Stream*>(data);
  s->buffer.resize(kChunk);
  const int64_t got =
      s->file->read_at(s->offset, reinterpret_cast<uint8_t*>(s->buffer.data()), kChunk);
  if (got < 0) {
    s->failed = true;
    return -1;
  }
  s->offset += got;
  *bytes = s->buffer.data();
  return static_cast<la_ssize_t>(got);
}

la_int64_t seek_in_file(struct archive*, void* data, la_int64_t offset, int whence) {
  auto* s = static_cast<Stream*>(data);
  const int64_t size = s->file->size();
  if (size < 0) return -1;
  int64_t at = offset;
  if (whence == SEEK_CUR) at += s->offset;
  if (whence == SEEK_END) at += size;
  if (at < 0) return -1;
  s->offset = at;
  return at;
}

la_int64_t skip_in_file(struct archive*, void* data, la_int64_t n) {
  auto* s = static_cast<Stream*>(data);
  s->offset += n;
  return n;
}

struct ArchiveFree {
  void operator()(struct archive* a) const { archive_write_free(a); }
};
struct ReaderFree {
  void operator()(struct archive* a) const { archive_read_free(a); }
};
struct EntryFree {
  void operator()(archive_entry* e) const { archive_entry_free(e); }
};

std::string words_of(struct archive* a) {
  const char* text = archive_error_string(a);
  return text != nullptr ? text : "not a zip the library can read";
}

}  // namespace

bool write_zip_bundle(FileSystem& fs, const std::string& packet_path, const std::string& entry,
                      File& bundle, const std::string& bundle_path, FileFailure* failure) {
  std::unique_ptr<File> packet = fs.open_existing(packet_path, FileSystem::Access::kRead);
  if (packet == nullptr) return fail(failure, packet_path, FileStep::kOpen, fs.last_error());
  const int64_t size = packet->size();
  if (size < 0) return fail(failure, packet_path, FileStep::kSize, packet->last_error());
  Stream out;
  out.file = &bundle;
  std::unique_ptr<struct archive, ArchiveFree> a(archive_write_new());
  std::unique_ptr<archive_entry, EntryFree> e(archive_entry_new());
  auto refused = [&]() {
    return out.failed ? fail(failure, bundle_path, FileStep::kWrite, bundle.last_error())
                      : fail(failure, bundle_path, FileStep::kWrite, IoError(0, words_of(a.get())));
  };
  if (a == nullptr || e == nullptr || archive_write_set_format_zip(a.get()) != ARCHIVE_OK ||
      archive_write_set_bytes_in_last_block(a.get(), 1) != ARCHIVE_OK ||
      archive_write_open2(a.get(), &out, nullptr, write_to_file, nullptr, nullptr) != ARCHIVE_OK) {
    return refused();
  }
  archive_entry_set_pathname(e.get(), entry.c_str());
  archive_entry_set_filetype(e.get(), AE_IFREG);
  archive_entry_set_perm(e.get(), 0644);
  archive_entry_set_size(e.get(), size);
  if (archive_write_header(a.get(), e.get()) != ARCHIVE_OK) return refused();
  std::vector<uint8_t> chunk(kChunk);
  for (int64_t at = 0; at < size;) {
    const int64_t got = packet->read_at(at, chunk.data(), chunk.size());
    if (got <= 0) {
      return fail(failure, packet_path, FileStep::kRead,
                  got < 0 ? packet->last_error() : IoError(0, "the file ends early"));
    }
    if (archive_write_data(a.get(), chunk.data(), static_cast<size_t>(got)) != got) {
      return refused();
    }
    at += got;
  }
  if (archive_write_close(a.get()) != ARCHIVE_OK) return refused();
  if (!bundle.sync()) return fail(failure, bundle_path, FileStep::kSync, bundle.last_error());
  return bundle.close() || fail(failure, bundle_path, FileStep::kClose, bundle.last_error());
}

bool read_zip_bundle(FileSystem& fs, const std::string& bundle_path, const BundleEntrySink& sink,
                     std::string* why, FileFailure* failure) {
  std::unique_ptr<File> bundle = fs.open_existing(bundle_path, FileSystem::Access::kRead);
  if (bundle == nullptr) return fail(failure, bundle_path, FileStep::kOpen, fs.last_error());
  Stream in;
  in.file = bundle.get();
  std::unique_ptr<struct archive, ReaderFree> a(archive_read_new());
  if (a == nullptr) {
    *why = "the zip library cannot start";
    return false;
  }
  archive_read_support_format_zip(a.get());
  archive_read_set_callback_data(a.get(), &in);
  archive_read_set_read_callback(a.get(), read_from_file);
  archive_read_set_seek_callback(a.get(), seek_in_file);
  archive_read_set_skip_callback(a.get(), skip_in_file);
  auto broken = [&]() {
    if (in.failed) return fail(failure, bundle_path, FileStep::kRead, bundle->last_error());
    *why = words_of(a.get());
    return false;
  };
  if (archive_read_open1(a.get()) != ARCHIVE_OK) return broken();
  std::vector<uint8_t> chunk(kChunk);
  for (;;) {
    archive_entry* e = nullptr;
    const int r = archive_read_next_header(a.get(), &e);
    if (r == ARCHIVE_EOF) break;
    if (r != ARCHIVE_OK && r != ARCHIVE_WARN) return broken();
    if (archive_entry_filetype(e) != AE_IFREG) continue;
    const char* raw = archive_entry_pathname(e);
    std::string name = raw != nullptr ? raw : "";
    // Only the file's own name: a path in the zip never reaches the disk.
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") continue;
    std::string path;
    std::unique_ptr<File> out = sink.make(name, &path);
    if (out == nullptr) return false;
    int64_t at = 0;
    for (;;) {
      const la_ssize_t got = archive_read_data(a.get(), chunk.data(), chunk.size());
      if (got < 0) return broken();
      if (got == 0) break;
      if (!out->write_at(at, chunk.data(), static_cast<size_t>(got))) {
        return fail(failure, path, FileStep::kWrite, out->last_error());
      }
      at += got;
    }
    if (!out->close()) return fail(failure, path, FileStep::kClose, out->last_error());
  }
  return true;
}

}  // namespace zobek
