// SPDX-License-Identifier: GPL-2.0-or-later
// What the benchmarks share: a platform with no terminal, a clock that never
// waits and room on the disk, a scratch folder that removes itself, and the
// few calls of the machine's own that a benchmark makes (its clock, its
// files, its output), which stand here as the platform's do in platform/.
#pragma once

#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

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

// A file written from the start in pieces.
class FileWriter {
 public:
  explicit FileWriter(const std::string& path) : out_(path, std::ios::binary | std::ios::trunc) {}
  void write(const std::string& bytes) { out_ << bytes; }

 private:
  std::ofstream out_;
};

inline void copy_file(const std::string& from, const std::string& to) {
  std::error_code ec;
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
}

// How many lines of the file hold `text`, read a line at a time.
inline int64_t count_lines_holding(const std::string& path, std::string_view text) {
  std::ifstream in(path);
  int64_t count = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.find(text) != std::string::npos) ++count;
  }
  return count;
}

// The whole file; empty when it cannot be read.
inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Cuts the file to size bytes.
inline void truncate_file(const std::string& path, int64_t size) {
  std::error_code ec;
  std::filesystem::resize_file(path, static_cast<std::uintmax_t>(size), ec);
}

// Adds bytes at the file's end.
inline void append_file(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void remove_file(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

// Creates the folder and those above it that are missing.
inline void make_folders(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
}

// The paths of the folder's entries, in no order.
inline std::vector<std::string> list_folder(const std::string& path) {
  std::vector<std::string> paths;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(path, ec)) {
    paths.push_back(e.path().string());
  }
  return paths;
}

// -1 when the file cannot be looked at.
inline int64_t file_size(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  return ec ? -1 : static_cast<int64_t>(size);
}

// Monotonic seconds, for timing a job.
inline double seconds_now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The process's peak resident memory (VmHWM) in KB; -1 when unknown.
inline int64_t peak_rss_kb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atoll(line.c_str() + 6);
  }
  return -1;
}

// The same files in two places: a second name for the first file.
inline void hard_link(const std::string& from, const std::string& to) {
  std::error_code ec;
  std::filesystem::create_hard_link(from, to, ec);
}

// A connected pair of stream sockets; false when none can be made.
inline bool socket_pair(int fds[2]) { return ::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) == 0; }
inline void close_fd(int fd) {
  if (fd >= 0) ::close(fd);
}
// Ends both directions of a socket, so that the peer's reads end.
inline void shut_down(int fd) { ::shutdown(fd, SHUT_RDWR); }
// Up to n bytes; 0 at the end, -1 on failure.
inline int64_t read_fd(int fd, char* buf, size_t n) { return ::read(fd, buf, n); }

// A caller in a process of its own: sends `megabytes` MB of 'x' and a Q on
// fd as fast as the socket takes them, then waits for the door to hang up.
// Returns its process id.
inline int start_flood(int fd, int64_t megabytes) {
  const pid_t pid = ::fork();
  if (pid != 0) return static_cast<int>(pid);
  const std::string chunk(1 << 20, 'x');
  bool ok = true;
  for (int64_t i = 0; i < megabytes && ok; ++i) {
    ok = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(chunk.size());
  }
  ok = ok && ::send(fd, "Q", 1, MSG_NOSIGNAL) == 1;
  char byte;
  while (ok && ::recv(fd, &byte, 1, 0) > 0) {
  }
  ::_exit(ok ? 0 : 1);
}

// Waits for the child; true when it ended with status 0.
inline bool child_succeeded(int pid) {
  int status = 0;
  return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// printf to standard output and to standard error.
__attribute__((format(printf, 1, 2))) inline void print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
}
__attribute__((format(printf, 1, 2))) inline void print_error(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
}

}  // namespace zobek::bench
