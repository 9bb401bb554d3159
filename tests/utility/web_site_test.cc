// SPDX-License-Identifier: GPL-2.0-or-later
// The web export's site folder: a failed export at any file-system call
// leaves the last site whole and nothing of its own behind; it reads beside
// door sessions and gives up while a compaction runs; it never replaces a
// folder it did not write; and its errors name the file.
#include <gtest/gtest.h>

#include <errno.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "shared/door_lock.h"
#include "tests/harness/child_processes.h"
#include "tests/harness/faulty_file_system.h"
#include "tests/harness/held_lock.h"
#include "tests/utility/web_fixture.h"
#include "utility/web/site_folder.h"

namespace zobek::test {
namespace {

class WebSiteTest : public WebExportTest {
 protected:
  WebSiteTest() {
    add_ads(1, {web_ad("CHAIR", "20261219"), web_ad("BIKE", "20261220")});
    add_ads(4, {web_ad("COOK", "20261218")});
  }
  bool working_copy_left() const { return out.exists("site.zobek-new"); }
  // No one but the owner may enter the working copy, where it is.
  bool working_copy_private() const {
    return !working_copy_left() || out.owner_only("site.zobek-new");
  }
};

TEST_F(WebSiteTest, AFailureAtAnyCallLeavesTheLastSiteWhole) {
  // Two exports: the site in place and the one before as the working copy,
  // as every export after the first finds them.
  ASSERT_EQ(run(), kUtilityDone);
  ASSERT_EQ(run(), kUtilityDone);
  ASSERT_TRUE(working_copy_left());
  EXPECT_TRUE(working_copy_private());
  const auto old_site = site_files();
  // Each round starts from the same page ids, so that the new ad gets the
  // same id in each.
  const std::string ids = out.read("site.zobek-ids");
  add_ads(1, {web_ad("NEW ONE", "20261221")});
  // The site the export makes when nothing fails, and its calls.
  TempDir spare;
  spare.write("site.zobek-ids", ids);
  FaultyFileSystem counting(posix_file_system());
  {
    UtilityOptions o = options;
    o.web_dir = spare.file("site");
    ASSERT_EQ(export_web(platform, DoorDir(door.path(), &counting), o, log), kUtilityDone);
  }
  const auto new_site = tree_snapshot(spare.file("site"));
  ASSERT_NE(new_site, old_site);
  const int64_t calls = counting.calls(FsCall::kAny);
  ASSERT_GT(calls, 30);

  for (const Fault fault : {Fault::kPlain, Fault::kNoSpace, Fault::kShortWrite}) {
    for (int64_t n = 1; n <= calls + 10; ++n) {
      out.write("site.zobek-ids", ids);
      FaultyFileSystem faulty(posix_file_system());
      faulty.fail_call(FsCall::kAny, n, fault);
      platform.diagnostics.clear();
      const int status = run_on(DoorDir(door.path(), &faulty));
      std::string trace;
      for (const std::string& line : faulty.log()) trace += line + "\n";
      SCOPED_TRACE("call " + std::to_string(n) + "\n" + trace);
      EXPECT_EQ(site_files(), status == kUtilityDone ? new_site : old_site);
      EXPECT_TRUE(working_copy_private());
      EXPECT_FALSE(out.exists("site.zobek-ids.new"));
      if (status != kUtilityDone) {
        EXPECT_TRUE(faulty.failed());
        ASSERT_EQ(platform.diagnostics.size(), 1u);
        EXPECT_EQ(platform.diagnostics[0].rfind("zobekutl --web: ", 0), 0u);
        continue;
      }
      // Put the old site back for the next round.
      door.write("AD01.dat", door.read("AD01.dat").substr(0, 2 * kAdRecordSize));
      ASSERT_EQ(run(), kUtilityDone);
      ASSERT_EQ(site_files(), old_site);
      add_ads(1, {web_ad("NEW ONE", "20261221")});
    }
  }
}

TEST_F(WebSiteTest, TheWorkingCopyIsRewrittenInPlace) {
  std::vector<AdRecord> many;
  for (int i = 0; i < 120; ++i) many.push_back(web_ad("CAR", "20261220"));
  add_ads(4, many);
  ASSERT_EQ(run(), kUtilityDone);
  ASSERT_EQ(run(), kUtilityDone);
  EXPECT_TRUE(out.exists("site.zobek-new/category-04-3.html"));
  // The category shrinks to one page, and a category goes: their pages
  // leave the site, whatever the working copy held.
  door.write("AD04.dat", door.read("AD04.dat").substr(0, 10 * kAdRecordSize));
  door.write_lines("CATEGORY.DAT", {"01 30,@X0EFOR SALE", "02 0,@X0BWANTED TO BUY"});
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(run(), kUtilityDone);
    std::set<std::string> names, ad_pages;
    for (const auto& [name, bytes] : site_files()) {
      if (name.rfind("search", 0) == 0) continue;  // the search's own test tells of those
      (name.rfind("ad/", 0) == 0 ? ad_pages : names).insert(name);
    }
    EXPECT_EQ(names, (std::set<std::string>{".zobek-site", "404.html", "category-01.html",
                                            "category-01.xml", "category-02.html",
                                            "category-02.xml", "feed.xml", "index.html",
                                            "style.css"}));
    // The pages of the ads of category 4 went with it.
    const std::vector<std::string> shown = ad_links(site("category-01.html"));
    EXPECT_EQ(ad_pages, std::set<std::string>(shown.begin(), shown.end()));
  }
  EXPECT_TRUE(working_copy_private());
}

TEST_F(WebSiteTest, ErrorsNameTheFile) {
  ASSERT_EQ(run(), kUtilityDone);
  ASSERT_EQ(run(), kUtilityDone);  // every export from now on makes the same calls
  const auto old_site = site_files();
  // The first read of AD04.dat fails.
  FaultyFileSystem counting(posix_file_system());
  ASSERT_EQ(run_on(DoorDir(door.path(), &counting)), kUtilityDone);
  int64_t read_at = 0;
  for (const std::string& line : counting.log()) {
    if (read_at == 0 && line.find(" read ") != std::string::npos &&
        line.find("AD04.dat") != std::string::npos) {
      read_at = std::stoll(line);
    }
  }
  ASSERT_GT(read_at, 0);
  FaultyFileSystem faulty(posix_file_system());
  faulty.fail_call(FsCall::kAny, read_at);
  EXPECT_EQ(run_on(DoorDir(door.path(), &faulty)), kUtilityFileError);
  ASSERT_EQ(platform.diagnostics.size(), 1u);
  EXPECT_EQ(platform.diagnostics[0], "zobekutl --web: " + door.file("AD04.dat") +
                                         ": read: Input/output error; the last site was left as "
                                         "it was");
  EXPECT_EQ(log.events.back(), "web export failed: " + platform.diagnostics[0].substr(16));
  EXPECT_EQ(site_files(), old_site);

  // A site folder whose parent is missing cannot be written.
  platform.diagnostics.clear();
  options.web_dir = out.file("no/such/site");
  EXPECT_EQ(run(), kUtilityFileError);
  ASSERT_EQ(platform.diagnostics.size(), 1u);
  EXPECT_NE(platform.diagnostics[0].find(out.file("no/such/site")), std::string::npos);

  // So does a missing CATEGORY.DAT.
  platform.diagnostics.clear();
  door.remove("CATEGORY.DAT");
  EXPECT_EQ(run(), kUtilityFileError);
  EXPECT_EQ(platform.diagnostics[0],
            "zobekutl --web: " + door.file("CATEGORY.DAT") + " is missing or cannot be read");
}

// Puts back a folder tree as tree_snapshot read it, whatever stands there.
void restore_tree(const std::string& folder, const std::map<std::string, std::string>& files) {
  FileSystem& fs = posix_file_system();
  std::vector<std::string> names;
  if (fs.list_dir(folder, &names)) {
    for (const std::string& name : names) {
      const std::string path = folder + "/" + name;
      if (fs.is_folder(path)) {
        restore_tree(path, {});
        ASSERT_TRUE(fs.remove_folder(path)) << path;
      } else {
        ASSERT_TRUE(fs.unlink(path)) << path;
      }
    }
  } else {
    ASSERT_TRUE(fs.make_folder(folder)) << folder;
  }
  for (const auto& [name, bytes] : files) {
    const size_t slash = name.find('/');
    if (slash != std::string::npos && !fs.is_folder(folder + "/" + name.substr(0, slash))) {
      ASSERT_TRUE(fs.make_folder(folder + "/" + name.substr(0, slash)));
    }
    std::unique_ptr<File> file = fs.create_truncated(folder + "/" + name);
    ASSERT_NE(file, nullptr) << name;
    ASSERT_TRUE(file->write_at(0, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  }
}

TEST_F(WebSiteTest, APowerCutLeavesTheLastSiteOrTheNewOneWhole) {
  // The site in place and, as its working copy, the one before, which
  // differs from it.
  ASSERT_EQ(run(), kUtilityDone);
  add_ads(1, {web_ad("SECOND", "20261221")});
  ASSERT_EQ(run(), kUtilityDone);
  const auto old_site = site_files();
  const auto before_that = tree_snapshot(out.file("site.zobek-new"));
  ASSERT_NE(before_that, old_site);
  const std::string old_ids = out.read("site.zobek-ids");
  // A new ad, whose page id the file of ids must hold once its page is
  // shown.
  add_ads(1, {web_ad("THIRD", "20261221", "ANN")});
  const auto reset = [&] {
    restore_tree(out.file("site"), old_site);
    restore_tree(out.file("site.zobek-new"), before_that);
    out.write("site.zobek-ids", old_ids);
    out.remove("site.zobek-ids.new");
  };
  FaultyFileSystem counting(posix_file_system());
  ASSERT_EQ(run_on(DoorDir(door.path(), &counting)), kUtilityDone);
  const auto new_site = site_files();
  ASSERT_NE(new_site, old_site);
  const int64_t calls = counting.calls(FsCall::kAny);

  for (int64_t n = 1; n <= calls + 1; ++n) {
    reset();
    FaultyFileSystem faulty(posix_file_system());
    faulty.crash_tree_at(out.path(), n);
    const int status = run_on(DoorDir(door.path(), &faulty));
    // The file of ids' new name may reach the disk before its bytes.
    faulty.lose_unsynced("site.zobek-ids");
    std::string trace;
    for (const std::string& line : faulty.log()) trace += line + "\n";
    SCOPED_TRACE("power cut at call " + std::to_string(n) + " of " + std::to_string(calls) +
                 "\n" + trace);
    const auto after = site_files();
    if (status == kUtilityDone) {
      EXPECT_EQ(after, new_site);
    } else {
      ASSERT_TRUE(after == old_site || after == new_site) << "neither the last site nor the new";
    }
    // The next export, at another moment, finds the ids sound and, once
    // the new site was in place, gives the new ad the page it had there.
    FakePlatform later;
    later.has_console = false;
    later.clock.start = platform.clock.start;
    later.clock.start.minute = 30;
    ASSERT_EQ(export_web(later, door.dir(), options, log), kUtilityDone)
        << (later.diagnostics.empty() ? "" : later.diagnostics[0]);
    if (after == new_site) EXPECT_EQ(site_files(), new_site);
  }
}

TEST_F(WebSiteTest, AFolderItCannotWriteIsToldWithTheReason) {
  const std::string beside = " (the export writes beside the site: " + out.path() +
                             " must be writable by the user it runs as)";
  const struct {
    std::string file;
    FsCall call;
    int error;
    std::string expected;
  } cases[] = {
      {"site.zobek-lock", FsCall::kCreate, EACCES,
       out.file("site.zobek-lock") + ": create: Permission denied" + beside},
      {"site.zobek-new", FsCall::kFolder, EROFS,
       out.file("site.zobek-new") + ": create: Read-only file system" + beside},
      {"index.html", FsCall::kCreate, ENOSPC,
       out.file("site.zobek-new/index.html") +
           ": create: No space left on device; the last site was left as it was"},
      {"site.zobek-new", FsCall::kSync, EIO,
       out.file("site.zobek-new") +
           ": sync: Input/output error; the last site was left as it was"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    FaultyFileSystem faulty(posix_file_system());
    faulty.fail_call_on(c.file, c.call, 1, Fault::kPlain, c.error);
    platform.diagnostics.clear();
    EXPECT_EQ(run_on(DoorDir(door.path(), &faulty)), kUtilityFileError);
    ASSERT_EQ(platform.diagnostics.size(), 1u);
    EXPECT_EQ(platform.diagnostics[0], "zobekutl --web: " + c.expected);
    EXPECT_FALSE(site_has("index.html"));
    EXPECT_FALSE(working_copy_left());
  }
}

TEST_F(WebSiteTest, TheSitesFoldersFollowTheUmaskAsItsPagesDo) {
  const struct {
    int umask, folder, page;
  } cases[] = {{022, 0755, 0644}, {077, 0700, 0600}, {027, 0750, 0640}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.umask);
    out.remove("site.zobek-lock");
    restore_tree(out.file("site"), {});
    posix_file_system().remove_folder(out.file("site"));
    restore_tree(out.file("site.zobek-new"), {});
    posix_file_system().remove_folder(out.file("site.zobek-new"));
    ScopedUmask mask(c.umask);
    ASSERT_EQ(run(), kUtilityDone) << diagnostics();
    EXPECT_EQ(out.mode_of("site"), c.folder);
    EXPECT_EQ(out.mode_of("site/ad"), c.folder);
    EXPECT_EQ(out.mode_of("site/index.html"), c.page);
    const std::string page = ad_links(site("category-01.html")).at(0);
    EXPECT_EQ(out.mode_of("site/" + page), c.page);
    // The site before, kept aside, stays the owner's.
    ASSERT_EQ(run(), kUtilityDone);
    EXPECT_EQ(out.mode_of("site.zobek-new"), 0700);
    EXPECT_EQ(out.mode_of("site"), c.folder);
  }
}

TEST_F(WebSiteTest, NoFolderOfTheSysopsIsReplaced) {
  // A folder with files of its own, and a file where the folder should be.
  out.write("site", "");
  EXPECT_EQ(run(), kUtilityFileError);
  EXPECT_EQ(out.read("site"), "");
  out.remove("site");
  out.make_folder("site");
  out.write("site/logo.png", "PNG");
  EXPECT_EQ(run(), kUtilityFileError);
  EXPECT_EQ(site_files(), (std::map<std::string, std::string>{{"logo.png", "PNG"}}));
  EXPECT_NE(platform.diagnostics.back().find("did not write"), std::string::npos);

  // An empty folder is taken, and so is what an interrupted export left
  // beside it; a folder in the way without the mark is not.
  out.remove("site/logo.png");
  out.make_folder("site.zobek-new");
  out.write("site.zobek-new/index.html", "half");
  EXPECT_EQ(run(), kUtilityFileError);
  EXPECT_EQ(out.read("site.zobek-new/index.html"), "half");
  out.write(std::string("site.zobek-new/") + kSiteMark, "");
  EXPECT_EQ(run(), kUtilityDone) << diagnostics();
  EXPECT_FALSE(out.exists("site.zobek-new/index.html")) << "taken as the new site";
  EXPECT_TRUE(site_has("index.html"));
}

TEST_F(WebSiteTest, ReadsWhileCallersAreInTheDoor) {
  Gate holding;
  const int node = start_child([&] { return hold_session(door, LockMode::kShared, holding); });
  ASSERT_TRUE(holding.wait_for(1));
  EXPECT_EQ(run(), kUtilityDone) << diagnostics();
  EXPECT_EQ(platform.clock.slept_ms, 0);
  EXPECT_EQ(article_titles(site("category-01.html")), (std::vector<std::string>{"BIKE", "CHAIR"}));
  holding.open();
  EXPECT_EQ(wait_child(node), 0);
}

TEST_F(WebSiteTest, GivesUpWhileACompactionRuns) {
  ASSERT_EQ(run(), kUtilityDone);
  const auto old_site = site_files();
  add_ads(1, {web_ad("NEW ONE", "20261221")});
  Gate holding;
  const int utility =
      start_child([&] { return hold_session(door, LockMode::kExclusive, holding); });
  ASSERT_TRUE(holding.wait_for(1));
  EXPECT_EQ(run(), kUtilityBusy);
  EXPECT_EQ(platform.clock.slept_ms, 4000);
  ASSERT_EQ(platform.diagnostics.size(), 1u);
  EXPECT_EQ(platform.diagnostics[0],
            "zobekutl --web: ZOBEKUTL is compacting the door directory (ZOBEK.LCK is held): "
            "nothing was done, try again later");
  EXPECT_EQ(site_files(), old_site);
  holding.open();
  EXPECT_EQ(wait_child(utility), 0);
}

TEST_F(WebSiteTest, TwoExportsToOneFolderNeverRunAtOnce) {
  Gate holding;
  const std::string lock_path = out.file("site.zobek-lock");
  const int other = start_child([&] {
    std::unique_ptr<File> lock = posix_file_system().open_or_create(lock_path);
    if (lock == nullptr || lock->lock(0, 1, LockMode::kExclusive, false) != LockResult::kTaken) {
      return 1;
    }
    holding.arrive_and_wait();
    return 0;
  });
  ASSERT_TRUE(holding.wait_for(1));
  EXPECT_EQ(run(), kUtilityBusy);
  EXPECT_FALSE(site_has("index.html"));
  ASSERT_EQ(platform.diagnostics.size(), 1u);
  EXPECT_EQ(platform.diagnostics[0], "zobekutl --web: another zobekutl --web is writing " +
                                         out.file("site") + ": nothing was done");
  holding.open();
  EXPECT_EQ(wait_child(other), 0);
  EXPECT_EQ(run(), kUtilityDone);
}

}  // namespace
}  // namespace zobek::test
