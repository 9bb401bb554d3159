// SPDX-License-Identifier: GPL-2.0-or-later
// zobekutl --new-door DIR: the installed sample found from the program's own
// place (or, from the build tree, the source's), copied whole into a missing
// or empty DIR and made the sysop's to edit; a DIR that holds anything is
// refused; a failure at any file-system call leaves DIR as it was found.
#include "utility/new_door/new_door.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "shared/door_dir.h"
#include "tests/harness/fake_platform.h"
#include "tests/harness/faulty_file_system.h"
#include "tests/harness/temp_dir.h"
#include "utility/common/exit_status.h"

namespace zobek::test {
namespace {

// "NAME (SIZE bytes)" for each file: a failure message without 200 KB of
// screen file in it.
std::string names_and_sizes(const std::map<std::string, std::string>& files) {
  std::string text;
  for (const auto& [name, bytes] : files) {
    text += " " + name + " (" + std::to_string(bytes.size()) + " bytes)";
  }
  // An empty folder would otherwise leave the failure message with nothing after its colon.
  return text.empty() ? " nothing" : text;
}

// Lists name a parent before its children. The function returns void because ASSERT_TRUE needs
// that; a failed ASSERT leaves only this function, and the calling test goes on.
void make_folders(const std::string& root, const std::vector<std::string>& folders) {
  for (const std::string& f : folders) {
    ASSERT_TRUE(posix_file_system().make_folder(root + "/" + f)) << f;
    posix_file_system().share_folder(root + "/" + f, true);
  }
}

// An installed tree under root: ROOT/usr/bin/zobekutl (only its path) and
// the sample in ROOT/usr/share/zobek/sample, with a read-only file and one
// larger than a copy's chunk.
class NewDoorTest : public ::testing::Test {
 protected:
  // Runs before each test, so every test has a tree of its own. The sample holds five files and
  // the folder art, which a new door must not receive.
  NewDoorTest() {
    make_folders(root.path(), {"usr", "usr/bin", "usr/share", "usr/share/zobek",
                               "usr/share/zobek/sample", "usr/share/zobek/sample/art"});
    sample = root.file("usr/share/zobek/sample");
    root.write_lines("usr/share/zobek/sample/ZOBEK.CNF", {"comment", "DEMO BOARD", "", "30"});
    root.write_lines("usr/share/zobek/sample/CATEGORY.DAT", {"01 60,@X0BFOR SALE"});
    // An empty file has no bytes to copy but must still arrive.
    root.write("usr/share/zobek/sample/PEOPLE.FIL", "");
    std::string big;
    // Numbered lines make every part of the file different, so a chunk that is lost, repeated or
    // out of order changes the result, which a file of one repeated byte could hide.
    for (int i = 0; big.size() < 200 * 1024; ++i) big += std::to_string(i) + "\r\n";
    root.write("usr/share/zobek/sample/ADM.SCR", big);
    root.write("usr/share/zobek/sample/INST.SCR", "instructions");
    root.make_read_only("usr/share/zobek/sample/INST.SCR");
    search.program_path = root.file("usr/bin/zobekutl");
  }

  // The sample as it must arrive: its files, and not its folder.
  std::map<std::string, std::string> expected() const {
    std::map<std::string, std::string> files = folder_snapshot(sample);
    files.erase("art");
    return files;
  }

  // Uses the real file system. The test that injects failures calls make_new_door itself, to pass
  // its own.
  int make(const std::string& dir) {
    return make_new_door(platform, posix_file_system(), search, dir);
  }

  TempDir root;
  FakePlatform platform;
  SampleSearch search;
  std::string sample;
};

TEST_F(NewDoorTest, AMissingOrEmptyFolderGetsTheWholeSampleWritable) {
  const struct {
    const char* what;
    bool exists;
    std::string dir;  // under root
  } cases[] = {
      {"missing, and the folder above it too", false, "boards/zobek"},
      {"empty", true, "empty"},
      {"empty, named with a slash at the end", true, "slashed/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform.printed.clear();
    const std::string dir = root.file(c.dir);
    if (c.exists) make_folders(root.path(), {c.dir});
    const int status = make(dir);
    // An ASSERT, since the checks below mean nothing without a folder. On failure it shows the
    // last diagnostic, which holds the reason.
    ASSERT_EQ(status, kUtilityDone)
        << (platform.diagnostics.empty() ? "" : platform.diagnostics.back());
    EXPECT_EQ(folder_snapshot(dir), expected());
    const DoorDir door(dir, &posix_file_system());
    // INST.SCR is read-only in the sample: a copy keeps no mode of it.
    for (const auto& [name, bytes] : expected()) {
      EXPECT_TRUE(door.file_exists(name)) << name << " is not writable";
    }
    // Never cleared between the cases, so one stray diagnostic in an earlier case would show here
    // too.
    EXPECT_TRUE(platform.diagnostics.empty());
  }
}

TEST_F(NewDoorTest, TheNextStepsNameTheFolderTheProgramsAndTheFiles) {
  // The folder x must exist for x/../door to be resolved. The output is then expected to name
  // ROOT/door, with the detour gone.
  make_folders(root.path(), {"x"});
  ASSERT_EQ(make(root.file("x/../door")), kUtilityDone);
  const std::string door = root.file("door");
  const std::string bin = root.file("usr/bin");
  const std::string& out = platform.printed;
  // Only these parts are looked for, so the words between them can change freely. The commands
  // must carry full paths, with the programs taken from the folder that holds program_path.
  for (const std::string& part :
       {"ready in " + door + " (5 files from " + sample + ")", std::string("ZOBEK.CNF"),
        std::string("CATEGORY.DAT"), std::string("only that user may enter it"),
        "cd " + door + " && " + bin + "/zobek zobek.cfg NODE_DIR", std::string("crontab"),
        "15 4 * * *  cd " + door + " && " + bin + "/zobekutl --wait 600"}) {
    EXPECT_NE(out.find(part), std::string::npos) << part << "\nin\n" << out;
  }
}

TEST_F(NewDoorTest, AFolderThatHoldsAnythingIsRefused) {
  make_folders(root.path(), {"full", "hidden"});
  root.write("full/AD01.dat", "a board's ads");
  // A file whose name starts with a dot, which a plain listing leaves out, still makes the folder
  // count as full.
  root.write("hidden/.keep", "");
  root.write("file", "not a folder");
  // The last case isn't refused for what it holds: the parent is a plain file, so creating the
  // folder fails and the system's own reason must be in the message.
  const struct {
    const char* dir;
    const char* says;
  } cases[] = {
      {"full", "is not empty"},
      {"hidden", "is not empty"},
      {"file", "is a file, not a folder"},
      {"file/door", "file/door: create: Not a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dir);
    platform.diagnostics.clear();
    const auto before = folder_snapshot(root.path());
    // Looks into full itself, so a change to the board's ad file can't hide behind a folder whose
    // name is still there.
    const auto inside = folder_snapshot(root.file("full"));
    const int status = make(root.file(c.dir));
    EXPECT_NE(status, kUtilityDone);
    EXPECT_EQ(folder_snapshot(root.path()), before);
    EXPECT_EQ(folder_snapshot(root.file("full")), inside);
    // Nothing clears printed in this loop, so this holds for all the cases so far: a refused run
    // gives no next steps.
    EXPECT_EQ(platform.printed, "");
    ASSERT_EQ(platform.diagnostics.size(), 1u);
    EXPECT_NE(platform.diagnostics[0].find(c.says), std::string::npos) << platform.diagnostics[0];
  }
  // The loop asks only for some status other than success; this fixes the exact one for a folder
  // that isn't empty.
  EXPECT_EQ(make(root.file("full")), kUtilityBadUsage);
}

TEST_F(NewDoorTest, TheSampleIsFoundBesideTheProgramOrInItsBuildTree) {
  TempDir build;
  const std::string real_sample = ZOBEK_SAMPLE_DIR;
  // Two places can give a sample: share/zobek/sample beside the program's bin folder, so
  // ROOT/usr/bin leads to ROOT/usr/share/zobek/sample, or the source's sample when the program
  // lies in build_dir itself. The last three cases match neither, and the fourth shows that a
  // program in some other build folder may not use the source's sample.
  const struct {
    const char* what;
    std::string program;
    std::string build_dir;
    std::string from;  // "" when none is found
  } cases[] = {
      {"installed", root.file("usr/bin/zobekutl"), build.path(), sample},
      {"run from its build tree", build.file("zobekutl"), build.path(), real_sample},
      {"neither", root.file("opt/zobekutl"), build.path(), ""},
      {"another tree's build", build.file("zobekutl"), root.path(), ""},
      {"its own place unknown", "", build.path(), ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    search.program_path = c.program;
    search.build_dir = c.build_dir;
    search.source_sample = real_sample;
    platform.diagnostics.clear();
    // A new name for each case, since a folder filled by the case before would be refused as not
    // empty.
    const std::string dir = root.file("door-" + std::to_string(++n));
    const int status = make(dir);
    if (c.from.empty()) {
      EXPECT_EQ(status, kUtilityFileError);
      // Cuts the root's path and the slash after it, because exists takes a name relative to root.
      // A search that finds no sample must not have created the folder.
      EXPECT_FALSE(root.exists(dir.substr(root.path().size() + 1)));
      ASSERT_EQ(platform.diagnostics.size(), 1u);
      EXPECT_NE(platform.diagnostics[0].find("sample door directory is not found"),
                std::string::npos)
          << platform.diagnostics[0];
    } else {
      EXPECT_EQ(status, kUtilityDone);
      std::map<std::string, std::string> want = folder_snapshot(c.from);
      // Does nothing if the sample has no art folder, so one comparison serves both samples.
      want.erase("art");
      EXPECT_EQ(folder_snapshot(dir), want);
    }
  }
}

// Fails each file-system call of a run in turn: the run either succeeds
// whole or says why and leaves DIR missing (with the folder above it) or
// empty, as it was.
TEST_F(NewDoorTest, AFailureAtAnyCallLeavesTheFolderAsItWas) {
  for (const bool exists : {false, true}) {
    SCOPED_TRACE(exists ? "empty DIR" : "missing DIR");
    // A first run without faults only counts the calls. Its folder has the same shape as those
    // tried below, so that each n from 1 to the count falls on a call the later runs make as well.
    FaultyFileSystem counting(posix_file_system());
    const std::string first = root.file(exists ? "counted-empty" : "counted/door");
    if (exists) make_folders(root.path(), {"counted-empty"});
    ASSERT_EQ(make_new_door(platform, counting, search, first), kUtilityDone);
    const int64_t calls = counting.calls(FsCall::kAny);
    // Keeps the loop below from passing with next to nothing tried, should the calls no longer go
    // through the counting file system.
    ASSERT_GT(calls, 20);
    for (int64_t n = 1; n <= calls; ++n) {
      // Each try has its own folder, such as try7e or try7m/door, so what one try leaves behind
      // can't affect the next.
      const std::string top = "try" + std::to_string(n) + (exists ? "e" : "m");
      const std::string dir = root.file(exists ? top : top + "/door");
      if (exists) make_folders(root.path(), {top});
      FaultyFileSystem faulty(posix_file_system());
      faulty.fail_call(FsCall::kAny, n);
      platform.diagnostics.clear();
      const int status = make_new_door(platform, faulty, search, dir);
      // Stops the test if the nth call was never reached, as that run would prove nothing about a
      // failure.
      ASSERT_TRUE(faulty.failed()) << n;
      // Calls are counted from 1 and the log from 0. The entry names the failed call in the
      // messages below.
      const std::string failed_call = faulty.log()[static_cast<size_t>(n - 1)];
      // Success is allowed after a failed call, but only with every file complete: a run may not
      // report done with a partial copy.
      if (status == kUtilityDone) {
        const auto copied = folder_snapshot(dir);
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both maps, with the large
        // screen file in them.
        EXPECT_TRUE(copied == expected())
            << "call " << n << " " << failed_call << ":" << names_and_sizes(copied);
      } else {
        EXPECT_EQ(platform.diagnostics.size(), 1u) << "call " << n << " " << failed_call;
        if (exists) {
          EXPECT_TRUE(folder_snapshot(dir).empty()) << "call " << n << " " << failed_call;
        } else {
          // Checks the folder above DIR, not DIR alone: in a failed run that had to create try7m
          // for try7m/door, both must be gone.
          EXPECT_FALSE(root.exists(top)) << "call " << n << " " << failed_call;
        }
      }
    }
  }
}

}  // namespace
}  // namespace zobek::test
