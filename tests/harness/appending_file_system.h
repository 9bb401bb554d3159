// SPDX-License-Identifier: GPL-2.0-or-later
// A file system for tests that forwards every call to the real one and,
// before one chosen read of one file, appends bytes to that file, as a door
// on another node would while the utility reads it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_system.h"

namespace zobek::test {

// Forwards every call; before read number `at` of the file (1-based, counted
// across its opens) it appends `bytes` to it, as a door on another node
// would.
class AppendingFileSystem : public FileSystem {
 public:
  // The path is compared as plain text, so it must be spelled exactly as the code under test
  // spells it when opening. Counting starts at 1, so an `at` of 0 never appends.
  AppendingFileSystem(std::string path, int at, std::string bytes)
      : path_(std::move(path)), at_(at), bytes_(std::move(bytes)) {}

  FileKind kind_of(const std::string& path) override { return base_.kind_of(path); }
  FileKind entry_kind_of(const std::string& path) override { return base_.entry_kind_of(path); }
  // Only files opened here are watched; those from the creating calls below are handed out as they
  // are, and their reads are not counted. A failed open passes through as null.
  std::unique_ptr<File> open_existing(const std::string& path, Access access) override {
    std::unique_ptr<File> file = base_.open_existing(path, access);
    if (file == nullptr || path != path_) return file;
    // The watched file keeps a reference to this object, which must therefore outlive it.
    return std::make_unique<Watched>(std::move(file), *this);
  }
  std::unique_ptr<File> create_truncated(const std::string& path) override {
    return base_.create_truncated(path);
  }
  std::unique_ptr<File> open_or_create(const std::string& path) override {
    return base_.open_or_create(path);
  }
  std::unique_ptr<File> create_exclusive(const std::string& path) override {
    return base_.create_exclusive(path);
  }
  int64_t process_id() override { return base_.process_id(); }
  bool append(const std::string& path, std::string_view bytes, std::string* reason) override {
    return base_.append(path, bytes, reason);
  }
  bool list_dir(const std::string& dir, std::vector<std::string>* names) override {
    return base_.list_dir(dir, names);
  }
  bool rename(const std::string& from, const std::string& to) override {
    return base_.rename(from, to);
  }
  bool unlink(const std::string& path) override { return base_.unlink(path); }
  bool sync_dir(const std::string& dir) override { return base_.sync_dir(dir); }
  IoError last_error() const override { return base_.last_error(); }
  bool process_running(int64_t id) override { return base_.process_running(id); }

  // Lets a test check that the chosen read was reached: a result below `at` means that nothing was
  // appended.
  int reads() const { return reads_; }

 private:
  // Being a nested class, it may use the private counter and append() of the file system. The
  // counter lives there and not here, so it runs on when the file is opened again.
  class Watched : public File {
   public:
    Watched(std::unique_ptr<File> file, AppendingFileSystem& fs)
        : file_(std::move(file)), fs_(fs) {}
    int64_t read_at(int64_t offset, uint8_t* buf, size_t n) override {
      // The bytes go in before the read is forwarded, so this same read can already meet them.
      // With `at` = 2 the first read only counts, the second appends and then reads, and the third
      // finds 3 and appends nothing more.
      if (++fs_.reads_ == fs_.at_) fs_.append();
      return file_->read_at(offset, buf, n);
    }
    bool write_at(int64_t offset, const uint8_t* buf, size_t n) override {
      return file_->write_at(offset, buf, n);
    }
    int64_t size() override { return file_->size(); }
    bool sync() override { return file_->sync(); }
    void start_sync(int64_t offset, int64_t n) override { file_->start_sync(offset, n); }
    bool truncate(int64_t size) override { return file_->truncate(size); }
    bool close() override { return file_->close(); }
    LockResult lock(int64_t offset, int64_t length, LockMode mode, bool wait) override {
      return file_->lock(offset, length, mode, wait);
    }
    bool unlock(int64_t offset, int64_t length) override { return file_->unlock(offset, length); }
    bool lock_holder(int64_t offset, int64_t length, LockMode mode, LockHolder* holder) override {
      return file_->lock_holder(offset, length, mode, holder);
    }
    IoError last_error() const override { return file_->last_error(); }

   private:
    std::unique_ptr<File> file_;
    AppendingFileSystem& fs_;
  };

  // Opens the file a second time through base_, so the handle being read is not used for the
  // write. A failed ASSERT leaves only this function: the test is marked as failed, but the
  // pending read still goes on.
  void append() {
    std::unique_ptr<File> file = base_.open_existing(path_, Access::kReadWrite);
    ASSERT_NE(file, nullptr);
    // Writing at the current size puts the bytes behind the existing ones, which stay unchanged.
    ASSERT_TRUE(file->write_at(file->size(), reinterpret_cast<const uint8_t*>(bytes_.data()),
                               bytes_.size()));
    ASSERT_TRUE(file->close());
  }

  FileSystem& base_ = posix_file_system();
  std::string path_;
  int at_;
  std::string bytes_;
  int reads_ = 0;
};

}  // namespace zobek::test
