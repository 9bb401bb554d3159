// SPDX-License-Identifier: GPL-2.0-or-later
// The in-memory file system answers every call as the real one does on the
// same steps, so that a test or fuzz run on it says something about the
// programs on a disk.
#include "tests/harness/memory_file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/harness/temp_dir.h"

namespace zobek::test {
namespace {

// The pointer carries no length, so each caller passes the number of characters itself and the
// closing zero byte is not written.
const uint8_t* bytes(const char* text) { return reinterpret_cast<const uint8_t*>(text); }

// Reads at most 64 bytes from the start, which is ample for the few bytes these steps store. A
// negative answer becomes "<fail>", so a failed read shows up as a difference in the transcript
// instead of a bad string length.
std::string read_whole(File& file) {
  uint8_t buf[64];
  const int64_t got = file.read_at(0, buf, sizeof buf);
  if (got < 0) return "<fail>";
  return std::string(reinterpret_cast<const char*>(buf), static_cast<size_t>(got));
}

std::string kind_name(FileKind kind) {
  switch (kind) {
    case FileKind::kMissing:
      return "missing";
    case FileKind::kRegular:
      return "regular";
    case FileKind::kReadOnly:
      return "read-only";
    case FileKind::kOther:
      return "other";
  }
  // Reached only by a value that is none of the four kinds.
  return "?";
}

// The same steps on any file system under root, each answer a line of the
// transcript. make_read_only clears the write bits of root/name.
std::string transcript(FileSystem& fs, const std::string& root,
                       const std::function<void(const std::string&)>& make_read_only) {
  std::string out;
  // Appends to out through the reference. The label names the step and not the path, so the text
  // does not depend on which root the steps run under.
  auto line = [&](const std::string& what, const std::string& answer) {
    out += what + ": " + answer + "\n";
  };
  auto yes = [](bool b) { return std::string(b ? "yes" : "no"); };
  // The answer, then the reason the file system keeps for its last failure
  // (taken after the call: the argument is evaluated first).
  auto why = [&](bool b) {
    // The code is printed after a success as well, so the two file systems must also agree on what
    // last_error holds then.
    return yes(b) + " (errno " + std::to_string(fs.last_error().code()) + ")";
  };
  const std::string a = root + "/A.DAT", b = root + "/B.DAT", ro = root + "/RO.DAT";

  // These three steps need a folder in which nothing has been made yet. In the third, the parent
  // folder itself is missing, not just the name.
  line("missing kind", kind_name(fs.kind_of(a)));
  line("open missing", why(fs.open_existing(a, FileSystem::Access::kRead) != nullptr));
  line("create in missing folder", why(fs.create_truncated(root + "/NO/X") != nullptr));
  {
    std::unique_ptr<File> f = fs.create_truncated(a);
    line("create", yes(f != nullptr));
    line("write", yes(f->write_at(0, bytes("hello"), 5)));
    // "hello" fills bytes 0 to 4 and the "!" goes to byte 7, so bytes 5 and 6 are a gap and the
    // size becomes 8. The read at 8 then starts exactly at the end, and the read at 6 asks for 4
    // bytes where 2 are left.
    line("write past end", yes(f->write_at(7, bytes("!"), 1)));
    line("size", std::to_string(f->size()));
    uint8_t buf[4];
    line("read at end", std::to_string(f->read_at(8, buf, 4)));
    line("read short", std::to_string(f->read_at(6, buf, 4)));
    // Cuts "hello" to "hell", the text that the rename steps below look for in the old file.
    line("truncate", yes(f->truncate(4)));
    line("bytes", read_whole(*f));
    line("lock", yes(f->lock(0, 1, LockMode::kExclusive, false) == LockResult::kTaken));
    line("close", yes(f->close()));
    // A second close and a read after it are misuse, but their answers are compared like the
    // others.
    line("close again", yes(f->close()));
    line("read after close", std::to_string(f->read_at(0, buf, 1)));
  }
  line("kind", kind_name(fs.kind_of(a)));
  line("create exclusive over a file", why(fs.create_exclusive(a) != nullptr));
  {
    // B.DAT does not exist yet, so this takes the creating half of the call. The null check guards
    // the write in the same expression.
    std::unique_ptr<File> f = fs.open_or_create(b);
    line("open or create", yes(f != nullptr && f->write_at(0, bytes("bee"), 3)));
  }
  {
    std::unique_ptr<File> f = fs.open_existing(a, FileSystem::Access::kRead);
    // The lambda makes the write a statement of its own, so the error is read after it. The reason
    // comes from the file here, not from the file system as in why.
    line("write to a file opened for reading", [&] {
      const bool written = f->write_at(0, bytes("x"), 1);
      return yes(written) + " (errno " + std::to_string(f->last_error().code()) + ")";
    }());
    line("exclusive lock on it",
         yes(f->lock(0, 1, LockMode::kExclusive, false) == LockResult::kTaken));
  }
  {
    // Opened before the rename, so it stays on the old file with "hell" while the name A.DAT
    // passes to the file holding "bee". The handle opened after the rename reads the new bytes and
    // is then kept across the unlink.
    std::unique_ptr<File> kept = fs.open_existing(a, FileSystem::Access::kRead);
    line("rename over", yes(fs.rename(b, a)));
    line("renamed", kind_name(fs.kind_of(b)) + " " + kind_name(fs.kind_of(a)));
    line("open file keeps its bytes", read_whole(*kept));
    std::unique_ptr<File> now = fs.open_existing(a, FileSystem::Access::kRead);
    line("the name has the new ones", read_whole(*now));
    line("unlink", yes(fs.unlink(a)));
    line("open file outlives unlink", read_whole(*now));
  }
  // The temporary File is destroyed at the end of this statement, so no handle is open when the
  // write bits are cleared.
  fs.create_truncated(ro)->write_at(0, bytes("ro"), 2);
  make_read_only(ro);
  line("read-only kind", kind_name(fs.kind_of(ro)));
  line("read-only for writing",
       why(fs.open_existing(ro, FileSystem::Access::kReadWrite) != nullptr));
  line("read-only for reading", yes(fs.open_existing(ro, FileSystem::Access::kRead) != nullptr));
  line("create over read-only", yes(fs.create_truncated(ro) != nullptr));
  line("open or create read-only", yes(fs.open_or_create(ro) != nullptr));
  line("unlink read-only", why(fs.unlink(ro)));
  // B.DAT was renamed away above, so it is made again as the source of the next rename.
  fs.create_truncated(b);
  // The listing asserted in the test, A.DAT and B.DAT, follows from these steps: B.DAT remains
  // because this rename is refused, and A.DAT is back because RO.DAT survived the unlink and could
  // be moved there.
  line("rename over read-only", yes(fs.rename(b, ro)));
  line("rename read-only away", yes(fs.rename(ro, a)));
  line("rename missing", why(fs.rename(root + "/NONE", b)));
  line("unlink folder", yes(fs.unlink(root)));
  line("open folder", yes(fs.open_existing(root, FileSystem::Access::kRead) != nullptr));
  line("folder kind", kind_name(fs.kind_of(root)));
  std::vector<std::string> names;
  line("list", yes(fs.list_dir(root, &names)));
  // Directory order is not fixed on a real disk, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  std::string listed;
  for (const std::string& n : names) listed += n + " ";
  line("names", listed);
  line("list a file", why(fs.list_dir(b, &names)));

  const std::string site = root + "/SITE", other = root + "/OTHER";
  line("make folder", yes(fs.make_folder(site)));
  line("make folder again", why(fs.make_folder(site)));
  line("is folder", yes(fs.is_folder(site)) + " " + yes(fs.is_folder(b)));
  // The page makes the folder non-empty for the removal below and marks which folder is which
  // through the renames and the exchange.
  fs.create_truncated(site + "/index.html")->write_at(0, bytes("page"), 4);
  line("remove a full folder", why(fs.remove_folder(site)));
  line("rename folder", yes(fs.rename_folder(site, other)));
  line("moved", yes(fs.is_folder(site)) + " " + kind_name(fs.kind_of(other + "/index.html")));
  // SITE was moved away, so an empty one is made again to give the next rename a target that
  // exists.
  fs.make_folder(site);
  line("rename folder onto a folder", yes(fs.rename_folder(other, site)));
  line("rename folder into itself", yes(fs.rename_folder(other, other + "/IN")));
  // After this step the page must be under SITE and not under OTHER, which the test spells out as
  // "regular missing". OTHER can then be removed as an empty folder.
  line("exchange", yes(fs.exchange_folders(site, other)));
  line("exchanged", kind_name(fs.kind_of(site + "/index.html")) + " " +
                        kind_name(fs.kind_of(other + "/index.html")));
  line("exchange with a file", yes(fs.exchange_folders(site, b)));
  line("share", yes(fs.share_folder(site, true)) + " " + yes(fs.share_folder(b, true)));
  line("remove empty folder", yes(fs.remove_folder(other)));
  line("sync", yes(fs.sync_file_system(root)));
  line("sync folder", yes(fs.sync_dir(root)) + " " + why(fs.sync_dir(root + "/NONE")));
  // The expected path starts from the resolved root, because the root may itself contain links. In
  // the second half a "yes" means the lookup failed: a missing name gives an empty path.
  line("real path", yes(fs.real_path(root + "/./SITE/../SITE/index.html") ==
                        fs.real_path(root) + "/SITE/index.html") +
                        " " + why(fs.real_path(root + "/NONE").empty()));
  line("this process runs", yes(fs.process_running(fs.process_id())));
  return out;
}

// Both runs must start from an empty folder, or the first answers differ. Comparing whole
// transcripts catches a differing answer at whichever step it occurs, and the spelled-out lines
// need checking in one of them only.
TEST(MemoryFileSystem, AnswersAsTheRealOneDoes) {
  TempDir tmp;
  const std::string real = transcript(posix_file_system(), tmp.path(), [&](const std::string& p) {
    // The helper takes a name inside the temporary folder, so everything up to the last slash is
    // cut off.
    tmp.make_read_only(p.substr(p.rfind('/') + 1));
  });

  MemoryFileSystem memory;
  ASSERT_TRUE(memory.add_dir("/door"));
  const std::string fake = transcript(memory, "/door", [&](const std::string& p) {
    // Puts the same bytes back with the read-only mark set. ASSERT_TRUE needs a function returning
    // void, and on failure it leaves just this lambda.
    ASSERT_TRUE(memory.put(p, memory.bytes_of(p), true));
  });
  EXPECT_EQ(fake, real);
  // The steps themselves mean something: a few answers spelled out.
  EXPECT_NE(real.find("size: 8\n"), std::string::npos) << real;
  EXPECT_NE(real.find("open file keeps its bytes: hell\n"), std::string::npos) << real;
  EXPECT_NE(real.find("read-only for writing: no (errno 13)\n"), std::string::npos) << real;
  EXPECT_NE(real.find("names: A.DAT B.DAT \n"), std::string::npos) << real;
  EXPECT_NE(real.find("exchanged: regular missing\n"), std::string::npos) << real;
}

// Ten bytes fit a limit of ten exactly; one byte more is refused, whether by a write or by a
// truncate that grows the file. The refused calls leave neither a log entry nor a change in the
// bytes.
TEST(MemoryFileSystem, LogsEveryWriteAndRefusesToGrowPastItsLimit) {
  MemoryFileSystem fs;
  ASSERT_TRUE(fs.add_dir("/d"));
  std::unique_ptr<File> f = fs.create_truncated("/d/X");
  ASSERT_NE(f, nullptr);
  fs.max_file_size = 10;
  EXPECT_TRUE(f->write_at(0, bytes("0123456789"), 10));
  EXPECT_FALSE(f->write_at(10, bytes("a"), 1));
  // The limit has to be checked before any storage is grown: filling the gap up to this offset
  // would take 2^62 bytes.
  EXPECT_FALSE(f->write_at(int64_t{1} << 62, bytes("a"), 1));
  EXPECT_FALSE(f->truncate(11));
  // Stops the test here on a mismatch, since the next lines index the first entry.
  ASSERT_EQ(fs.writes.size(), 1u);
  EXPECT_EQ(fs.writes[0].path, "/d/X");
  EXPECT_EQ(fs.writes[0].offset, 0);
  EXPECT_EQ(fs.writes[0].size, 10u);
  EXPECT_EQ(fs.bytes_of("/d/X"), "0123456789");
}

}  // namespace
}  // namespace zobek::test
