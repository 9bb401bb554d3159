// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/harness/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace zobek::test {
namespace fs = std::filesystem;

TempDir::TempDir() {
  // mkdtemp replaces the six X in place, so the string must be writable and afterwards holds the
  // real name.
  std::string pattern = (fs::temp_directory_path() / "zobek-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "cannot create a temporary directory from " << pattern;
    return;
  }
  path_ = pattern;
}

TempDir::~TempDir() {
  // Empty when the constructor failed: there is nothing to remove.
  if (path_.empty()) return;
  std::error_code ec;
  // A test may have taken the write bits off a folder; without them its
  // entries could not be removed by an ordinary user.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    // Done while the iterator stands on the folder, before the next increment goes into it.
    if (it->is_directory(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(path_, ec);
}

std::string TempDir::file(std::string_view name) const { return path_ + "/" + std::string(name); }

void TempDir::write(std::string_view name, std::string_view bytes) const {
  std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the check below also sees errors that come up only then, such
  // as a full disk.
  out.close();
  if (!out) ADD_FAILURE() << "cannot write " << file(name);
}

void TempDir::write_lines(std::string_view name, const std::vector<std::string>& lines) const {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  write(name, text);
}

std::string TempDir::read(std::string_view name) const {
  std::error_code ec;
  // Checked first because opening a folder for reading can succeed on POSIX systems.
  if (!fs::is_regular_file(file(name), ec)) return "";
  std::ifstream in(file(name), std::ios::binary);
  if (!in) return "";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempDir::exists(std::string_view name) const {
  std::error_code ec;
  // Looks at the link itself, so a symbolic link whose target is gone still counts as existing.
  return fs::exists(fs::symlink_status(file(name), ec));
}

int64_t TempDir::size(std::string_view name) const {
  std::error_code ec;
  const auto n = fs::file_size(file(name), ec);
  return ec ? -1 : static_cast<int64_t>(n);
}

void TempDir::remove(std::string_view name) const {
  std::error_code ec;
  // Takes a file or an empty folder; a missing name or a folder with entries passes without a
  // report.
  fs::remove(file(name), ec);
}

void TempDir::age(std::string_view name, int64_t seconds) const {
  std::error_code ec;
  const std::filesystem::path path = file(name);
  std::filesystem::last_write_time(
      path, std::filesystem::last_write_time(path, ec) - std::chrono::seconds(seconds), ec);
  EXPECT_FALSE(ec) << path << ": " << ec.message();
}

void TempDir::make_read_only(std::string_view name) const {
  std::error_code ec;
  fs::permissions(file(name),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove, ec);
  if (ec) ADD_FAILURE() << "cannot make " << file(name) << " read-only: " << ec.message();
}

void TempDir::make_folder(std::string_view name) const {
  std::error_code ec;
  // A folder that is already there is no error.
  fs::create_directory(file(name), ec);
  if (ec) ADD_FAILURE() << "cannot make the folder " << file(name) << ": " << ec.message();
}

bool TempDir::is_folder(std::string_view name) const {
  std::error_code ec;
  return fs::is_directory(file(name), ec);
}

bool TempDir::owner_only(std::string_view name) const {
  std::error_code ec;
  const fs::perms p = fs::status(file(name), ec).permissions();
  // No bit for group or others may be left: 0700 passes, 0750 leaves 0050 and does not.
  return !ec && (p & (fs::perms::group_all | fs::perms::others_all)) == fs::perms::none;
}

int TempDir::mode_of(std::string_view name) const {
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(file(name), ec);
  if (ec || !fs::exists(st)) return -1;
  return static_cast<int>(st.permissions() & fs::perms::all);
}

ScopedUmask::ScopedUmask(int mask) : before_(static_cast<int>(::umask(static_cast<mode_t>(mask)))) {}

ScopedUmask::~ScopedUmask() { ::umask(static_cast<mode_t>(before_)); }

// Lists folders too, by name only and without going into them, where TempDir::snapshot() leaves
// them out.
std::map<std::string, std::string> folder_snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec); !ec && it != fs::end(it); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (it->is_directory()) {
      files[name] = "<folder>";
      continue;
    }
    std::ifstream in(it->path(), std::ios::binary);
    files[name] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

std::map<std::string, std::string> TempDir::snapshot() const {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (fs::directory_iterator it(path_, ec); !ec && it != fs::end(it); it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    const std::string name = it->path().filename().string();
    files[name] = read(name);
  }
  return files;
}

void TempDir::copy_from(const std::string& folder) const {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) ADD_FAILURE() << "cannot list " << folder << ": " << ec.message();
  for (; !ec && it != fs::end(it); it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    // Kept apart from ec, which the loop tests: one failed copy is reported and the remaining
    // files are still copied.
    std::error_code copy_ec;
    fs::copy_file(it->path(), fs::path(path_) / it->path().filename(),
                  fs::copy_options::overwrite_existing, copy_ec);
    if (copy_ec) ADD_FAILURE() << "cannot copy " << it->path() << ": " << copy_ec.message();
  }
}

}  // namespace zobek::test
