// The copy of a compaction as the file changes under it: records appended by
// another process while the copy runs are kept, a torn record is not, and
// the bursts and the bar stay within their bounds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/harness/screen_assert.h"
#include "tests/utility/utility_fixture.h"
#include "utility/compact_ads.h"
#include "utility/utility_error.h"

namespace zobek::test {
namespace {

// Forwards every call; before read number `at` of the file (1-based, counted
// across its opens) it appends `bytes` to it, as a door on another node
// would.
class AppendingFileSystem : public FileSystem {
 public:
  AppendingFileSystem(std::string path, int at, std::string bytes)
      : path_(std::move(path)), at_(at), bytes_(std::move(bytes)) {}

  FileKind kind_of(const std::string& path) override { return base_.kind_of(path); }
  FileKind entry_kind_of(const std::string& path) override { return base_.entry_kind_of(path); }
  std::unique_ptr<File> open_existing(const std::string& path, Access access) override {
    std::unique_ptr<File> file = base_.open_existing(path, access);
    if (file == nullptr || path != path_) return file;
    return std::make_unique<Watched>(std::move(file), *this);
  }
  std::unique_ptr<File> create_truncated(const std::string& path) override {
    return base_.create_truncated(path);
  }
  bool list_dir(const std::string& dir, std::vector<std::string>* names) override {
    return base_.list_dir(dir, names);
  }
  bool rename(const std::string& from, const std::string& to) override {
    return base_.rename(from, to);
  }
  bool unlink(const std::string& path) override { return base_.unlink(path); }

  int reads() const { return reads_; }

 private:
  class Watched : public File {
   public:
    Watched(std::unique_ptr<File> file, AppendingFileSystem& fs)
        : file_(std::move(file)), fs_(fs) {}
    int64_t read_at(int64_t offset, uint8_t* buf, size_t n) override {
      if (++fs_.reads_ == fs_.at_) fs_.append();
      return file_->read_at(offset, buf, n);
    }
    bool write_at(int64_t offset, const uint8_t* buf, size_t n) override {
      return file_->write_at(offset, buf, n);
    }
    int64_t size() override { return file_->size(); }
    bool sync() override { return file_->sync(); }
    bool truncate(int64_t size) override { return file_->truncate(size); }
    bool close() override { return file_->close(); }

   private:
    std::unique_ptr<File> file_;
    AppendingFileSystem& fs_;
  };

  void append() {
    std::unique_ptr<File> file = base_.open_existing(path_, Access::kReadWrite);
    ASSERT_NE(file, nullptr);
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

const std::string kToday = date_2026(12, 21);

// count ads titled from `first` on; every tenth of them deleted when asked.
std::string ads(int first, int count, bool some_deleted, std::string* survivors) {
  std::string bytes;
  for (int i = first; i < first + count; ++i) {
    const bool deleted = some_deleted && i % 10 == 3;
    const std::string ad = ad_bytes(kToday, deleted, "AD " + std::to_string(i));
    bytes += ad;
    if (!deleted) *survivors += ad;
  }
  return bytes;
}

class CompactionCopyTest : public PassTest {
 protected:
  UtilityError run(FileSystem& fs) {
    const DoorDir watched(dir.path(), &fs);
    PassContext on_watched{watched, console, context.free_at_start, context.today,
                           context.on_burst};
    ExpiryDays expiry;
    expiry.fill(0);
    expiry[7] = 30;
    flags[7] = 1;
    int error_ad = 0;
    return compact_ads(on_watched, expiry, flags, &error_ad);
  }
};

TEST_F(CompactionCopyTest, AdsAppendedWhileTheCopyRunsAreKept) {
  // 1200 ads are read in three runs of 557 (about 256 KB; the third short);
  // one more read finds the end. The survey reads once before the copy
  // opens the file.
  for (int at : {2, 3, 4, 5}) {
    std::string survivors;
    dir.write("AD07.dat", ads(0, 1200, true, &survivors));
    const std::string appended = ads(1200, 95, false, &survivors);
    AppendingFileSystem fs(dir.file("AD07.dat"), at, appended);
    VirtualScreen last_burst;
    context.on_burst = [&](int64_t, int) { last_burst = console.screen(); };
    EXPECT_EQ(run(fs), UtilityError::kNone) << "appended before read " << at;
    EXPECT_TRUE(dir.read("AD07.dat") == survivors) << "appended before read " << at;
    EXPECT_GE(fs.reads(), at);
    // The bar stops at 50 dots however far the file grew: the spinner
    // stands right of them, and nothing beyond.
    EXPECT_SCREEN(last_burst, 15, 17, std::string(50, '.'), "@X0C");
    EXPECT_SCREEN(last_burst, 66, 17, " ");
  }
}

TEST_F(CompactionCopyTest, ATornRecordAppendedDuringTheCopyIsLeftOut) {
  std::string survivors;
  dir.write("AD07.dat", ads(0, 100, true, &survivors));
  std::string whole;
  const std::string appended = ads(100, 2, false, &whole);
  survivors += whole;
  AppendingFileSystem fs(dir.file("AD07.dat"), 3, appended + ad_bytes(kToday).substr(0, 300));
  EXPECT_EQ(run(fs), UtilityError::kNone);
  EXPECT_EQ(dir.read("AD07.dat"), survivors);
}

TEST_F(CompactionCopyTest, ABurstThatEndsAtTheEndOfTheFileIsWrittenOnce) {
  std::string survivors;
  dir.write("AD07.dat", ads(0, 180, false, &survivors));
  std::vector<std::pair<int64_t, int>> bursts;
  context.on_burst = [&](int64_t read, int written) { bursts.emplace_back(read, written); };
  AppendingFileSystem fs(dir.file("AD07.dat"), 0, "");
  EXPECT_EQ(run(fs), UtilityError::kNone);
  const std::vector<std::pair<int64_t, int>> want = {{90, 90}, {180, 90}};
  EXPECT_EQ(bursts, want);
  EXPECT_EQ(dir.read("AD07.dat"), survivors);
}

}  // namespace
}  // namespace zobek::test
