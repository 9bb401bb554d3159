// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/net/kept_mail.h"

#include <algorithm>
#include <memory>

#include "shared/text.h"
#include "utility/net/net_files.h"

namespace zobek {
namespace {

constexpr size_t kCopyChunk = 64 * 1024;
constexpr size_t kHeaderSize = 58;
constexpr const char* kBadFolder = "bad";

bool copy_range(File& from, const std::string& from_path, int64_t begin, int64_t end, File& to,
                const std::string& to_path, int64_t* at, FileFailure* failure) {
  std::string buffer(kCopyChunk, '\0');
  while (begin < end) {
    const size_t want = static_cast<size_t>(std::min<int64_t>(end - begin, kCopyChunk));
    const int64_t got = from.read_at(begin, reinterpret_cast<uint8_t*>(buffer.data()), want);
    if (got <= 0) {
      return fail(failure, from_path, FileStep::kRead,
                  got < 0 ? from.last_error() : IoError(0, "the file ends early"));
    }
    if (!write_bytes(to, to_path, *at, std::string_view(buffer.data(), static_cast<size_t>(got)),
                     failure)) {
      return false;
    }
    begin += got;
    *at += got;
  }
  return true;
}

// Whether the two files hold the same bytes; false also when either
// cannot be read.
bool same_bytes(FileSystem& fs, const std::string& a, const std::string& b) {
  std::unique_ptr<File> fa = fs.open_existing(a, FileSystem::Access::kRead);
  std::unique_ptr<File> fb = fs.open_existing(b, FileSystem::Access::kRead);
  if (fa == nullptr || fb == nullptr || fa->size() != fb->size() || fa->size() < 0) return false;
  std::string ba(kCopyChunk, '\0'), bb(kCopyChunk, '\0');
  for (int64_t at = 0;;) {
    const int64_t na = fa->read_at(at, reinterpret_cast<uint8_t*>(ba.data()), kCopyChunk);
    const int64_t nb = fb->read_at(at, reinterpret_cast<uint8_t*>(bb.data()), kCopyChunk);
    if (na < 0 || na != nb) return false;
    if (na == 0) return true;
    if (ba.compare(0, static_cast<size_t>(na), bb, 0, static_cast<size_t>(nb)) != 0) return false;
    at += na;
  }
}

// A name of the same form as `name` ("0000abcd.pkt": eight characters and
// the same extension, which tossers ask for) that nothing holds in folder;
// empty when the folder cannot be looked at (every look fails, as on a
// failing disk): the search stops rather than runs for ever.
std::string free_name(FileSystem& fs, const std::string& folder, const std::string& name) {
  const size_t dot = name.rfind('.');
  const std::string extension = dot == std::string::npos ? ".pkt" : name.substr(dot);
  uint32_t seed = 2166136261u;
  for (char c : name) seed = (seed ^ static_cast<uint8_t>(c)) * 16777619u;
  for (uint32_t n = 1; n <= 100000; ++n) {
    const std::string candidate = hex_digits(seed + n, 8) + extension;
    if (fs.entry_kind_of(folder + "/" + candidate) == FileKind::kMissing &&
        fs.entry_kind_of(folder + "/" + candidate + ".tmp") == FileKind::kMissing) {
      return candidate;
    }
  }
  return "";
}

}  // namespace

bool keep_packet(FileSystem& fs, File& source, const std::string& source_path,
                 const std::string& folder, const std::string& name,
                 const std::vector<ByteRange>& ranges, bool whole, std::string* kept_as,
                 FileFailure* failure) {
  if (!ensure_shared_folder(fs, folder, failure)) return false;
  const std::string temp = folder + "/" + name + ".tmp";
  if (fs.entry_kind_of(temp) == FileKind::kRegular && !remove_file(fs, temp, failure)) {
    return false;
  }
  std::unique_ptr<File> out = create_new(fs, temp, failure);
  if (out == nullptr) return false;
  int64_t at = 0;
  bool ok = true;
  if (whole) {
    const int64_t size = source.size();
    ok = size >= 0 ? copy_range(source, source_path, 0, size, *out, temp, &at, failure)
                   : fail(failure, source_path, FileStep::kSize, source.last_error());
  } else {
    ok = copy_range(source, source_path, 0, kHeaderSize, *out, temp, &at, failure);
    for (const ByteRange& r : ranges) {
      ok = ok && copy_range(source, source_path, r.first, r.second, *out, temp, &at, failure);
    }
  }
  if (!whole) ok = ok && write_bytes(*out, temp, at, std::string_view("\0\0", 2), failure);
  ok = ok && sync_and_close(*out, temp, failure);
  out.reset();
  if (!ok) {
    fs.unlink(temp);
    return false;
  }
  std::string target = name;
  if (fs.entry_kind_of(folder + "/" + target) != FileKind::kMissing) {
    if (same_bytes(fs, temp, folder + "/" + target)) {
      *kept_as = target;
      return remove_file(fs, temp, failure);
    }
    target = free_name(fs, folder, name);
    if (target.empty()) {
      const IoError error = fs.last_error();
      fs.unlink(temp);
      return fail(failure, folder, FileStep::kLook, error);
    }
  }
  *kept_as = target;
  return rename_durably(fs, temp, folder + "/" + target, failure);
}

bool move_to_bad(FileSystem& fs, const std::string& folder, const std::string& name,
                 const std::string& bad_root, std::string* moved_to, FileFailure* failure) {
  const std::string bad = bad_root + "/" + kBadFolder;
  std::string target = bad + "/" + name;
  for (int n = 1; fs.entry_kind_of(target) != FileKind::kMissing && n < 1000; ++n) {
    target = bad + "/" + name + "." + std::to_string(n);
  }
  *moved_to = target;
  return ensure_shared_folder(fs, bad, failure) &&
         rename_durably(fs, folder + "/" + name, target, failure);
}

}  // namespace zobek
