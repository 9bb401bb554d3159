// What the benchmarks share: a platform with no terminal, a clock that never
// waits and room on the disk, and a scratch folder that removes itself.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/platform.h"

namespace zobek::bench {

class QuietClock : public Clock {
 public:
  int64_t now_ms() override { return 0; }
  void sleep_ms(int64_t) override {}
  WallTime wall_time() override { return WallTime{{2026, 12, 21}, 10, 0, 0}; }
};

class QuietPlatform : public Platform {
 public:
  Clock& clock() override { return clock_; }
  LocalConsole* local_console() override { return nullptr; }
  std::unique_ptr<Transport> open_caller(const CallerSpec&, std::string* error) override {
    *error = "no caller";
    return nullptr;
  }
  void diagnostic(std::string_view) override {}
  void print(std::string_view) override {}
  int64_t free_bytes(const std::string&) override { return int64_t{1} << 50; }

 private:
  QuietClock clock_;
};

// A fresh folder under the temp directory, removed with everything in it.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zobek-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(file(name), std::ios::binary | std::ios::trunc) << bytes;
  }

 private:
  std::string path_;
};

}  // namespace zobek::bench
