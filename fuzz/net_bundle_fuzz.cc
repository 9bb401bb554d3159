// SPDX-License-Identifier: GPL-2.0-or-later
// The ARCmail bundle reader of the network exchange, on any file a hub may
// leave in the inbound under a bundle's name.
//
// Properties: a bundle is read or refused, never a crash; no name of a
// file taken from it holds a folder ("/" or "\"), "." or ".."; and the
// input stored as a packet in a bundle of our own reads back as the same
// bytes under the same name.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "fuzz/fuzz_check.h"
#include "tests/harness/memory_file_system.h"
#include "utility/net/zip_bundle.h"

namespace zobek::fuzz {
namespace {

// Reads the bundle at path; the files it holds by name.
bool read_all(test::MemoryFileSystem& fs, const std::string& path,
              std::map<std::string, std::string>* files) {
  int n = 0;
  BundleEntrySink sink;
  sink.make = [&](const std::string& name, std::string* at) {
    FUZZ_CHECK(!name.empty() && name != "." && name != ".." &&
                   name.find_first_of("/\\") == std::string::npos,
               "an entry named " + name);
    *at = "/u/" + std::to_string(++n);
    (*files)[name];
    return fs.create_truncated(*at);
  };
  std::string why;
  FileFailure failure;
  const bool ok = read_zip_bundle(fs, path, sink, &why, &failure);
  int k = 0;
  for (auto& [name, bytes] : *files) {
    (void)name;
    std::unique_ptr<File> f =
        fs.open_existing("/u/" + std::to_string(++k), FileSystem::Access::kRead);
    if (f == nullptr) continue;
    bytes.resize(static_cast<size_t>(std::max<int64_t>(f->size(), 0)));
    f->read_at(0, reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
  }
  return ok;
}

}  // namespace
}  // namespace zobek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zobek;
  using namespace zobek::fuzz;
  const std::string input(reinterpret_cast<const char*>(data), size);
  test::MemoryFileSystem fs;
  fs.add_dir("/b");
  fs.add_dir("/u");
  fs.put("/b/0000fa00.su0", input);
  std::map<std::string, std::string> found;
  read_all(fs, "/b/0000fa00.su0", &found);

  // The input as a packet in a bundle of our own, read back.
  fs.put("/b/6b3a2e8f.pkt", input);
  std::unique_ptr<File> bundle = fs.create_truncated("/b/6b3a2e8f.mo0");
  FileFailure failure;
  FUZZ_CHECK(
      write_zip_bundle(fs, "/b/6b3a2e8f.pkt", "6b3a2e8f.pkt", *bundle, "/b/6b3a2e8f.mo0", &failure),
      "our own bundle cannot be written: " + failure.text());
  std::map<std::string, std::string> back;
  bundle.reset();
  FUZZ_CHECK(read_all(fs, "/b/6b3a2e8f.mo0", &back), "our own bundle cannot be read");
  FUZZ_CHECK(back.size() == 1 && back.count("6b3a2e8f.pkt") == 1,
             std::to_string(back.size()) + " files in our own bundle");
  FUZZ_CHECK(back["6b3a2e8f.pkt"] == input, "the packet in our own bundle changed");
  return 0;
}
