// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/compact/run_utility.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <ostream>
#include <string>
#include <vector>

#include "shared/deletion_flags_file.h"
#include "tests/harness/fake_platform.h"
#include "tests/harness/faulty_file_system.h"
#include "tests/harness/screen_assert.h"
#include "tests/harness/temp_dir.h"
#include "tests/utility/utility_fixture.h"

namespace zobek::test {
namespace {

// At 52 characters this is as wide as the disk space messages shown from the same column, so it
// covers one completely.
constexpr const char* kClosing = "Processing Of Files Is Complete! .. Have A Nice Day!";
// Errors that fail the run blink in this colour; the notices about disk space use the steady @X0C
// instead.
constexpr const char* kBlinkingRed = "@X8C";

// A clock that remembers what the terminal showed at each of the
// utility's pauses.
class PauseLog : public Clock {
 public:
  // The screen is held by value, since the console goes on changing after the pause.
  struct Pause {
    int64_t ms;
    VirtualScreen shown;
  };

  PauseLog(FakeClock& clock, FakeConsole& console) : clock_(clock), console_(console) {}
  int64_t now_ms() override { return clock_.now_ms(); }
  // The copy is taken before the sleep is passed on, so it shows what the user sees during the
  // pause. Forwarding keeps the fake time moving.
  void sleep_ms(int64_t ms) override {
    pauses.push_back({ms, console_.shown});
    clock_.sleep_ms(ms);
  }
  WallTime wall_time() override { return clock_.wall_time(); }

  // Comparing the whole list checks the number and order of the pauses as well as their lengths,
  // and so which passes ran.
  std::vector<int64_t> lengths() const {
    std::vector<int64_t> ms;
    for (const Pause& p : pauses) ms.push_back(p.ms);
    return ms;
  }

  std::vector<Pause> pauses;

 private:
  FakeClock& clock_;
  FakeConsole& console_;
};

// Puts the recording clock between the utility and the fake one. The utility asks for its clock
// through clock(), so its sleeps land in log.
class WatchedPlatform : public FakePlatform {
 public:
  Clock& clock() override { return log; }
  // The name must be qualified because clock() above hides the base class member. Base members are
  // built before log, so both references are valid when it takes them.
  PauseLog log{FakePlatform::clock, console};
};

// Gives each test a directory with valid ZOBEK.CNF and CATEGORY.DAT but no flags file and no data
// files, which tests add as they need them.
class RunUtilityTest : public ::testing::Test {
 protected:
  RunUtilityTest() {
    dir.write_lines("ZOBEK.CNF", {"ZOBEK", "THE BOARD", "", "0"});
    std::vector<std::string> categories;
    for (int n = 1; n <= 20; ++n) categories.push_back(two_digits(n) + " 30,@X0ECATEGORY");
    // Category 2 has day limit 0, so its ad file must stay untouched even when its flag is raised.
    categories[1] = "02 0,@X0ENEVER COMPACTED";
    dir.write_lines("CATEGORY.DAT", categories);
  }

  void write_flags(uint8_t all) {
    DeletionFlags f;
    f.bytes.fill(all);
    dir.write("DELTRK.DAT", flags_bytes(f));
  }
  DeletionFlags flags_on_disk() const {
    DeletionFlags f;
    const std::string bytes = dir.read("DELTRK.DAT");
    // This expectation does not end the function, so the loop below checks both sizes itself and a
    // file of the wrong length cannot run past the array.
    EXPECT_EQ(bytes.size(), kDeletionFlagsSize);
    for (size_t i = 0; i < bytes.size() && i < kDeletionFlagsSize; ++i) {
      // Bytes count from 0 but flags from 1: byte 2 on disk is flag 3.
      f.bytes[i] = static_cast<uint8_t>(bytes[i]);
    }
    return f;
  }

  int run() { return run_utility(platform, dir.dir()); }

  const std::vector<PauseLog::Pause>& pauses() const { return platform.log.pauses; }

  TempDir dir;
  WatchedPlatform platform;
};

TEST_F(RunUtilityTest, AWholeRunCompactsEveryFileAndClearsTheirFlags) {
  const std::string today = "20261221";
  const std::string ad = ad_bytes(today, false, "KEPT");
  dir.write("AD01.dat", ad_bytes(today, true) + ad);
  const std::string never = ad_bytes(today, true);
  dir.write("AD02.dat", never);
  const std::string message = message_bytes("BOB", today);
  dir.write("MESS.DAT", message_bytes("ANN", today, true) + message);
  // The index is wrong both ways: ANN's only message is read and will go, and BOB's entry is
  // cleared although BOB has live mail. The rebuild counts read messages too, so it must follow
  // the message pass or ANN would be listed again.
  dir.write("MESSNAME.DAT", name_entry("ANN") + name_entry("BOB", 1));
  // No DELTRK.DAT: it is made with every flag set, so every file is worked on.

  EXPECT_EQ(run(), 0);

  EXPECT_EQ(dir.read("AD01.dat"), ad);
  EXPECT_EQ(dir.read("AD02.dat"), never);
  EXPECT_EQ(dir.read("MESS.DAT"), message);
  EXPECT_EQ(dir.read("MESSNAME.DAT"), name_entry("BOB"));
  const DeletionFlags flags = flags_on_disk();
  EXPECT_EQ(flags[1], 0);
  // A flag is cleared only for a file that was worked on, so a raised flag without an ad file
  // behind it stays raised.
  EXPECT_EQ(flags[2], 1);                                     // day limit 0
  for (int n = 3; n <= 20; ++n) EXPECT_EQ(flags[n], 1) << n;  // no ad file
  EXPECT_EQ(flags[kMessFlag], 0);
  EXPECT_EQ(flags[kMessNameFlag], 0);
  for (const char* temp : {"ADPURG.TMP", "MESSPURG.TMP", "NAMEPURG.TMP", "DELTRK.TMP"}) {
    EXPECT_FALSE(dir.exists(temp)) << temp;
  }

  // Messages, names, AD01, then the closing message.
  EXPECT_EQ(platform.log.lengths(), (std::vector<int64_t>{2000, 2000, 2000, 8000}));
  const VirtualScreen& closing = pauses().back().shown;
  EXPECT_SCREEN(closing, 15, 16, kClosing, "@X0A");
  EXPECT_SCREEN(closing, 15, 17, std::string(52, ' '));
  EXPECT_SCREEN(closing, 15, 19, "0    10   20   30   40   50   60   70   80   90  100", "@X0F");
  EXPECT_SCREEN(closing, 35, 7, "Version 1.0.", "@X0F");
  // Index 2 is the pause of the ad pass, after those for messages and names. AD02 gets no pause of
  // its own.
  EXPECT_SCREEN(pauses()[2].shown, 28, 16, "Updating Ad Database #01", "@X09");

  // The terminal is left clear and given back.
  for (int y = 1; y <= 25; ++y) EXPECT_EQ(platform.console.shown.row(y), "") << y;
  EXPECT_FALSE(platform.console.cursor_visible);
  EXPECT_TRUE(platform.console.restored);
  EXPECT_TRUE(platform.diagnostics.empty());
}

TEST_F(RunUtilityTest, AMissingFlagsFileIsMadeWithEveryFlagSet) {
  EXPECT_EQ(run(), 0);
  const DeletionFlags flags = flags_on_disk();
  // No data file at all: nothing processed; the rebuild cleared nothing.
  for (int n = 1; n <= 22; ++n) EXPECT_EQ(flags[n], 1) << n;
}

// One way an input file can be bad. The name also selects the damage done in the test body, so the
// two spellings must agree; column is where the centred text starts on row 16.
struct InputError {
  const char* name;
  int column;
  const char* text;
  const char* line;  // for standard error; $DIR stands for the directory
};
// Names the case in test listings.
void PrintTo(const InputError& c, std::ostream* os) { *os << c.name; }

class RunUtilityInputErrorTest : public RunUtilityTest,
                                 public ::testing::WithParamInterface<InputError> {};

TEST_P(RunUtilityInputErrorTest, ShowsTheErrorAndChangesNothing) {
  const InputError& e = GetParam();
  // A deleted ad and a very old one, under raised flags, give a run that wrongly went on something
  // to remove.
  const std::string ads = ad_bytes("20261221", true) + ad_bytes("20000101");
  dir.write("AD01.dat", ads);
  const std::string messages = message_bytes("ANN", "20261221", true);
  dir.write("MESS.DAT", messages);
  const std::string names = name_entry("ANN");
  dir.write("MESSNAME.DAT", names);
  write_flags(1);
  // The name is a plain char pointer, so one side is made a std::string to compare the text and
  // not the addresses.
  if (e.name == std::string("missing ZOBEK.CNF")) dir.remove("ZOBEK.CNF");
  if (e.name == std::string("three lines")) dir.write_lines("ZOBEK.CNF", {"A", "B", "C"});
  if (e.name == std::string("missing CATEGORY.DAT")) dir.remove("CATEGORY.DAT");
  if (e.name == std::string("DELTRK.DAT a folder")) {
    dir.remove("DELTRK.DAT");
    dir.make_folder("DELTRK.DAT");
  }
  // Taken after the damage is done, so the comparison below starts from what the run itself finds.
  const std::string deltrk = dir.read("DELTRK.DAT");

  EXPECT_EQ(run(), kUtilityFileError);

  EXPECT_EQ(dir.read("AD01.dat"), ads);
  EXPECT_EQ(dir.read("MESS.DAT"), messages);
  EXPECT_EQ(dir.read("MESSNAME.DAT"), names);
  EXPECT_EQ(dir.read("DELTRK.DAT"), deltrk);
  // The error for five seconds, and no closing message.
  ASSERT_EQ(platform.log.lengths(), std::vector<int64_t>{5000});
  const VirtualScreen& shown = pauses()[0].shown;
  EXPECT_SCREEN(shown, e.column, 16, e.text, kBlinkingRed);
  // A blank just before the text shows that it starts at this column and is not the tail of
  // something longer.
  EXPECT_EQ(shown.text(e.column - 1, 16, 1), " ");
  EXPECT_TRUE(platform.console.restored);
  // Once the terminal is given back: the file, the step and the reason.
  std::string line = e.line;
  // Replaces the four characters of $DIR. A line without the marker would make replace throw, as
  // find would return npos.
  line.replace(line.find("$DIR"), 4, dir.path());
  EXPECT_EQ(platform.diagnostics, std::vector<std::string>{line});
}

// Columns follow from centring: the 46 characters of the CONFIGURE text start at 18 and leave 17
// columns free on each side of an 80-column row.
INSTANTIATE_TEST_SUITE_P(
    Errors, RunUtilityInputErrorTest,
    ::testing::Values(
        InputError{"missing ZOBEK.CNF", 18, "CONFIGURE FILE ERROR!! PLEASE CHECK .CNF FILE!",
                   "zobekutl: error 1: $DIR/ZOBEK.CNF: open: No such file or directory"},
        InputError{"three lines", 18, "CONFIGURE FILE ERROR!! PLEASE CHECK .CNF FILE!",
                   "zobekutl: error 1: $DIR/ZOBEK.CNF: read: 3 lines, 4 needed"},
        InputError{"missing CATEGORY.DAT", 19, "CATEGORY.DAT FILE ERROR!! PLEASE CHECK FILE!",
                   "zobekutl: error 3: $DIR/CATEGORY.DAT: open: No such file or directory"},
        InputError{"DELTRK.DAT a folder", 20, "DELTRK.DAT FILE ERROR!! PLEASE CHECK FILE!",
                   "zobekutl: error 4: $DIR/DELTRK.DAT: open: Is a directory"}),
    [](const ::testing::TestParamInfo<InputError>& param_info) {
      // GoogleTest takes only letters, digits and underscores in these names, so "missing
      // ZOBEK.CNF" becomes missingZOBEKCNF. The shortened names must still differ from each other.
      std::string name;
      for (char c : std::string(param_info.param.name)) {
        // The cast is needed because isalnum is undefined for negative values other than EOF, and
        // a plain char may be negative.
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
      }
      return name;
    });

// The configuration is read first, so a run stopped by it leaves the directory without even a new
// flags file.
TEST_F(RunUtilityTest, AConfigErrorComesBeforeTheFlagsFileIsMade) {
  dir.remove("ZOBEK.CNF");
  EXPECT_EQ(run(), kUtilityFileError);
  EXPECT_FALSE(dir.exists("DELTRK.DAT"));
}

TEST_F(RunUtilityTest, TheFlagsFileIsMadeBeforeTheCategoriesAreRead) {
  // The only change a run stopped by its input files may leave.
  dir.remove("CATEGORY.DAT");
  EXPECT_EQ(run(), kUtilityFileError);
  const DeletionFlags flags = flags_on_disk();
  for (int n = 1; n <= 22; ++n) EXPECT_EQ(flags[n], 1) << n;
}

TEST_F(RunUtilityTest, AFailedAdFileKeepsEveryFlagOnDisk) {
  const std::string messages =
      message_bytes("ANN", "20261221", true) + message_bytes("BOB", "20261221");
  dir.write("MESS.DAT", messages);
  const std::string ads = ad_bytes("20261221", true) + ad_bytes("20261221");
  dir.write("AD03.dat", ads);
  write_flags(1);
  // A folder under the temp file's name makes creating it fail, and it cannot be erased as a
  // leftover either, which accounts for both lines expected below.
  dir.make_folder("ADPURG.TMP");

  EXPECT_EQ(run(), kUtilityFileError);
  EXPECT_EQ(platform.diagnostics,
            (std::vector<std::string>{"zobekutl: error 2: " + dir.file("ADPURG.TMP") +
                                     ": create: Is a directory",
                                     "zobekutl: a file left by a run that was interrupted "
                                     "could not be removed: " +
                                         dir.file("ADPURG.TMP") + ": erase: Is a directory"}));

  // The passes before it did their work, but the flags stay set on disk
  // and the next run repeats it.
  EXPECT_EQ(dir.read("MESS.DAT"), messages.substr(509));
  EXPECT_EQ(dir.read("AD03.dat"), ads);
  const DeletionFlags flags = flags_on_disk();
  for (int n = 1; n <= 22; ++n) EXPECT_EQ(flags[n], 1) << n;
  // The error for five seconds, then the closing message.
  ASSERT_EQ(platform.log.lengths(), (std::vector<int64_t>{2000, 2000, 5000, 8000}));
  EXPECT_SCREEN(pauses()[2].shown, 24, 16, "AD03.DAT ERROR! PLEASE CHECK FILE!!", kBlinkingRed);
  EXPECT_SCREEN(pauses()[3].shown, 15, 16, kClosing, "@X0A");
}

// Names are rebuilt from MESS.DAT, so they are not touched after a failed message pass, and the ad
// pass does not run either. The closing message still appears.
TEST_F(RunUtilityTest, AFailedMessagePassStopsTheChain) {
  const std::string messages = message_bytes("ANN", "20261221", true);
  dir.write("MESS.DAT", messages);
  const std::string names = name_entry("ANN", 1);
  dir.write("MESSNAME.DAT", names);
  const std::string ads = ad_bytes("20261221", true);
  dir.write("AD01.dat", ads);
  write_flags(1);
  dir.make_folder("MESSPURG.TMP");

  EXPECT_EQ(run(), kUtilityFileError);
  EXPECT_EQ(platform.diagnostics,
            (std::vector<std::string>{"zobekutl: error 5: " + dir.file("MESSPURG.TMP") +
                                     ": create: Is a directory",
                                     "zobekutl: a file left by a run that was interrupted "
                                     "could not be removed: " +
                                         dir.file("MESSPURG.TMP") + ": erase: Is a directory"}));

  EXPECT_EQ(dir.read("MESS.DAT"), messages);
  EXPECT_EQ(dir.read("MESSNAME.DAT"), names);
  EXPECT_EQ(dir.read("AD01.dat"), ads);
  ASSERT_EQ(platform.log.lengths(), (std::vector<int64_t>{5000, 8000}));
  EXPECT_SCREEN(pauses()[0].shown, 21, 16, "MESS.DAT FILE ERROR!! PLEASE CHECK FILE!",
                kBlinkingRed);
}

TEST_F(RunUtilityTest, AFailedNamesRebuildStopsTheAdPass) {
  dir.write("MESS.DAT", message_bytes("BOB", "20261221"));
  const std::string names = name_entry("ANN");
  dir.write("MESSNAME.DAT", names);
  // Lets the rebuild read and collect as usual and fail only at the final rename, which is why its
  // 2000 ms pause comes before the error's 5000.
  dir.make_read_only("MESSNAME.DAT");
  const std::string ads = ad_bytes("20261221", true);
  dir.write("AD01.dat", ads);
  write_flags(1);

  EXPECT_EQ(run(), kUtilityFileError);
  EXPECT_EQ(platform.diagnostics,
            std::vector<std::string>{"zobekutl: error 6: " + dir.file("NAMEPURG.TMP") + " -> " +
                                     dir.file("MESSNAME.DAT") +
                                     ": rename: read-only (no write permission)"});

  EXPECT_EQ(dir.read("MESSNAME.DAT"), names);
  EXPECT_EQ(dir.read("AD01.dat"), ads);
  // The message pass succeeded, yet nothing is saved after an error, so the raised flags on disk
  // make the next run go over these files again.
  EXPECT_EQ(flags_on_disk()[kMessNameFlag], 1);
  // The message pass and the rebuild's bar, then the error.
  ASSERT_EQ(platform.log.lengths(), (std::vector<int64_t>{2000, 2000, 5000, 8000}));
  EXPECT_SCREEN(pauses()[2].shown, 19, 16, "MESSNAME.DAT FILE ERROR!! PLEASE CHECK FILE!",
                kBlinkingRed);
}

TEST_F(RunUtilityTest, AFailedSaveOfTheFlagsIsErrorFourAfterThePasses) {
  const std::string ad = ad_bytes("20261221");
  dir.write("AD01.dat", ad_bytes("20261221", true) + ad);
  write_flags(1);
  const std::string deltrk = dir.read("DELTRK.DAT");
  // The flags are saved through this temp file after the passes, so the failure cannot undo AD01's
  // compaction. The old DELTRK.DAT stays whole, with its flags raised.
  dir.make_folder("DELTRK.TMP");

  EXPECT_EQ(run(), kUtilityFileError);
  EXPECT_EQ(platform.diagnostics,
            (std::vector<std::string>{"zobekutl: error 4: " + dir.file("DELTRK.TMP") +
                                     ": erase: Is a directory",
                                     "zobekutl: a file left by a run that was interrupted "
                                     "could not be removed: " +
                                         dir.file("DELTRK.TMP") + ": erase: Is a directory"}));

  EXPECT_EQ(dir.read("AD01.dat"), ad);
  EXPECT_EQ(dir.read("DELTRK.DAT"), deltrk);
  ASSERT_EQ(platform.log.lengths(), (std::vector<int64_t>{2000, 5000, 8000}));
  EXPECT_SCREEN(pauses()[1].shown, 20, 16, "DELTRK.DAT FILE ERROR!! PLEASE CHECK FILE!",
                kBlinkingRed);
}

TEST_F(RunUtilityTest, TooLittleSpaceForTheMessagePassesIsNoErrorAndTheAdPassRuns) {
  // Room for AD03 (two ads) but neither for the 30 messages nor for their
  // 30 names, nor for the five ads of AD01.
  platform.free_space = 2000;
  std::string messages;
  // Only the first message is read, so there is something to remove. The 30 messages need more
  // than 30 * 509 + 1024 = 16294 bytes.
  for (int i = 0; i < 30; ++i) messages += message_bytes("ANN", "20261221", i == 0);
  dir.write("MESS.DAT", messages);
  // The rebuild reckons 42 bytes for each message, not each different name: 30 messages to ANN
  // need more than 30 * 42 + 1024 = 2284 bytes.
  const std::string names = name_entry("ZED", 1);
  dir.write("MESSNAME.DAT", names);
  std::string five;
  for (int i = 0; i < 5; ++i) five += ad_bytes("20261221", i == 0);
  dir.write("AD01.dat", five);
  const std::string ad = ad_bytes("20261221");
  // Two ads need more than 2 * 470 + 1024 = 1964 bytes, which 2000 just covers; the five of AD01
  // need more than 3374.
  dir.write("AD03.dat", ad_bytes("20261221", true) + ad);
  write_flags(1);

  // No error, but the sysop hears of every file left as it was.
  EXPECT_EQ(run(), kUtilityNotice);
  EXPECT_EQ(platform.diagnostics,
            (std::vector<std::string>{
                "zobekutl: " + dir.file("MESS.DAT") +
                    ": not compacted: too little disk space (more than 16294 bytes must be "
                    "free, 2000 were)",
                "zobekutl: " + dir.file("MESSNAME.DAT") +
                    ": not rebuilt: too little disk space (more than 2284 bytes must be free, "
                    "2000 were)",
                "zobekutl: " + dir.file("AD01.dat") +
                    ": not compacted: too little disk space (more than 3374 bytes must be "
                    "free, 2000 were)"}));

  EXPECT_EQ(dir.read("MESS.DAT"), messages);
  EXPECT_EQ(dir.read("MESSNAME.DAT"), names);
  EXPECT_EQ(dir.read("AD01.dat"), five);
  EXPECT_EQ(dir.read("AD03.dat"), ad);
  // No error: the flags are written back, those of the skipped files still
  // set.
  const DeletionFlags flags = flags_on_disk();
  // Saving the flags must not clear those of skipped files, or the next run could pass over them
  // once there is room.
  EXPECT_EQ(flags[kMessFlag], 1);
  EXPECT_EQ(flags[kMessNameFlag], 1);
  EXPECT_EQ(flags[1], 1);
  EXPECT_EQ(flags[3], 0);

  ASSERT_EQ(platform.log.lengths(), (std::vector<int64_t>{5000, 5000, 5000, 2000, 8000}));
  // The two leading blanks centre the shorter file name in the 52 columns that the MESSNAME.DAT
  // message fills.
  EXPECT_SCREEN(pauses()[0].shown, 15, 16, "  ERROR! Not Enough Disk Space to Process MESS.DAT",
                "@X0C");
  EXPECT_SCREEN(pauses()[1].shown, 15, 16, "ERROR! Not Enough Disk Space to Process MESSNAME.DAT",
                "@X0C");
  EXPECT_SCREEN(pauses()[2].shown, 15, 16, "  ERROR! Not Enough Disk Space to Process AD01.DAT  ",
                "@X0C");
  // A skipped ad file leaves its message up; the next file's title goes
  // over its middle.
  const VirtualScreen& copying = pauses()[3].shown;
  EXPECT_SCREEN(copying, 15, 16, "  ERROR! Not ", "@X0C");
  // The title has 24 characters and covers columns 28 to 51, so the old message shows again from
  // column 52, in the middle of the word Process.
  EXPECT_SCREEN(copying, 28, 16, "Updating Ad Database #03", "@X09");
  EXPECT_SCREEN(copying, 52, 16, "cess AD01.DAT  ", "@X0C");
  EXPECT_SCREEN(pauses()[4].shown, 15, 16, kClosing, "@X0A");
}

TEST_F(RunUtilityTest, FreeSpaceBeyondFourGigabytesIsCountedInFull) {
  // Cut to 32 bits this would be 100 bytes, too little for any file.
  platform.free_space = (int64_t{1} << 32) + 100;
  const std::string ad = ad_bytes("20261221");
  // Two ads need more than 1964 bytes, so the test fails if the upper half of the number is lost
  // on the way.
  dir.write("AD01.dat", ad_bytes("20261221", true) + ad);
  write_flags(1);
  EXPECT_EQ(run(), kUtilityDone);
  EXPECT_EQ(dir.read("AD01.dat"), ad);
}

TEST_F(RunUtilityTest, FreeSpaceIsMeasuredOnceAtTheStart) {
  platform.free_space = 2 * 470 + 1024 + 1;  // enough for two ads of a file, never more
  const std::string two = ad_bytes("20261221", true) + ad_bytes("20261221");
  dir.write("AD01.dat", two);
  // Four ads need more than 4 * 470 + 1024 = 2904 bytes, while the two of AD01 need more than 1964
  // and get through with 1965 free.
  const std::string three = ad_bytes("20261221", true) + ad_bytes("20261221") + two;
  dir.write("AD03.dat", three);
  write_flags(1);
  EXPECT_EQ(run(), kUtilityNotice);
  EXPECT_EQ(dir.read("AD01.dat"), two.substr(470));
  EXPECT_EQ(dir.read("AD03.dat"), three);  // four ads: no room, although AD01 shrank
  const DeletionFlags flags = flags_on_disk();
  EXPECT_EQ(flags[1], 0);
  EXPECT_EQ(flags[3], 1);
}

TEST_F(RunUtilityTest, WithoutATerminalTheSysopGetsPlainLinesAndNoPauses) {
  platform.has_console = false;
  // One ad needs more than 470 + 1024 = 1494 bytes, so exactly that much is refused: the limit
  // itself does not count as enough.
  platform.free_space = 1024 + 470;  // MESSNAME.DAT fits, AD01 does not
  dir.write("AD01.dat", ad_bytes("20261221", true));
  write_flags(1);
  EXPECT_EQ(run(), kUtilityNotice);
  // The closing message is no error: it goes to the run's summary on
  // standard output (run_job), not to standard error.
  EXPECT_EQ(platform.diagnostics,
            (std::vector<std::string>{
                "ERROR! Not Enough Disk Space to Process AD01.DAT",
                "zobekutl: " + dir.file("AD01.dat") +
                    ": not compacted: too little disk space (more than 1494 bytes must be "
                    "free, 1494 were)"}));
  // Pauses exist for someone reading the screen, so a run without a terminal must not sleep or
  // draw a frame.
  EXPECT_TRUE(pauses().empty());
  EXPECT_EQ(platform.console.frames, 0);

  // Lines pile up in the same platform from run to run, so the first run's are cleared before the
  // second is checked.
  platform.diagnostics.clear();
  dir.remove("CATEGORY.DAT");
  EXPECT_EQ(run(), kUtilityFileError);
  EXPECT_EQ(platform.diagnostics,
            (std::vector<std::string>{"CATEGORY.DAT FILE ERROR!! PLEASE CHECK FILE!",
                                      "zobekutl: error 3: " + dir.file("CATEGORY.DAT") +
                                          ": open: No such file or directory"}));
}

// A torn last record is still cut, as the sound repair, but no longer in
// silence: the sysop hears which file and how many bytes, and the status
// says there is something to look at.
TEST_F(RunUtilityTest, ATornTailIsCutAndToldWithItsSize) {
  const std::string ad = ad_bytes("20261221");
  // The tail is the first 100 bytes of a 470-byte ad. It is dropped together with the deleted ad,
  // leaving the one whole live ad.
  dir.write("AD01.dat", ad_bytes("20261221", true) + ad + ad.substr(0, 100));
  const std::string message = message_bytes("BOB", "20261221");
  // No message here is read, so the torn 7 bytes are the only thing the message pass has to
  // remove.
  dir.write("MESS.DAT", message + message.substr(0, 7));
  write_flags(1);

  EXPECT_EQ(run(), kUtilityNotice);

  EXPECT_EQ(dir.read("AD01.dat"), ad);
  EXPECT_EQ(dir.read("MESS.DAT"), message);
  EXPECT_EQ(platform.diagnostics,
            (std::vector<std::string>{
                "zobekutl: " + dir.file("MESS.DAT") + ": cut a torn last record of 7 bytes",
                "zobekutl: " + dir.file("AD01.dat") + ": cut a torn last record of 100 bytes"}));
}

TEST_F(RunUtilityTest, ADamagedFlagsFileIsReplacedAndTheRunGoesOn) {
  std::string seven(kDeletionFlagsSize, '\0');
  // The character 7 has the value 55, and byte 2 is flag 3, hence the text "flag 3 is 55". The
  // length is right here, so only the check of the values can find it.
  seven[2] = '7';
  struct Case {
    std::string bytes;
    const char* told;
  } cases[] = {
      {"\1\1\1\1\1", "5 bytes"},
      {seven, "flag 3 is 55"},
      {std::string(kDeletionFlagsSize + 1, '\0'), "23 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told);
    platform.diagnostics.clear();
    const std::string ad = ad_bytes("20261221");
    // Written anew for each case, since the case before has already compacted it.
    dir.write("AD01.dat", ad_bytes("20261221", true) + ad);
    dir.write("DELTRK.DAT", c.bytes);

    EXPECT_EQ(run(), kUtilityNotice);

    // Taken as all raised: AD01 was compacted, its flag cleared.
    EXPECT_EQ(dir.read("AD01.dat"), ad);
    const DeletionFlags flags = flags_on_disk();
    EXPECT_EQ(flags[1], 0);
    // There is no AD03.dat to clear this flag, so it shows that the raised flags were saved in
    // place of the damaged bytes.
    EXPECT_EQ(flags[3], 1);
    EXPECT_EQ(platform.diagnostics,
              std::vector<std::string>{"zobekutl: " + dir.file("DELTRK.DAT") + ": read: " + c.told +
                                       " (a DELTRK.DAT is 22 flags of 0 and 1): taken as "
                                       "missing, every flag raised"});
  }
}

// What a crash left never blocks or confuses the next run. Process 1 is
// always running; no process has an id above the kernel's limit.
TEST_F(RunUtilityTest, LeftoversOfACrashAreRemovedButALiveProcesssIsKept) {
  // The merge file's name carries the id of the process that made it, which is how a leftover is
  // told from a file still in use.
  const std::string dead = deletion_flags_merge_file(999999999);
  const std::string live = deletion_flags_merge_file(1);
  for (const std::string& name :
       {std::string("ADPURG.TMP"), std::string("MESSPURG.TMP"), std::string("NAMEPURG.TMP"),
        std::string("DELTRK.TMP"), dead, live}) {
    dir.write(name, "left by a crash");
  }
  // With no flag raised and no data files there is nothing to compact, so the temp files must go
  // even when no pass needs their names.
  write_flags(0);

  // Removing leftovers is reported but does not change the status, unlike a torn record or a
  // damaged flags file.
  EXPECT_EQ(run(), kUtilityDone);

  for (const char* name : {"ADPURG.TMP", "MESSPURG.TMP", "NAMEPURG.TMP", "DELTRK.TMP"}) {
    EXPECT_FALSE(dir.exists(name)) << name;
  }
  EXPECT_FALSE(dir.exists(dead));
  EXPECT_EQ(dir.read(live), "left by a crash");
  std::vector<std::string> told;
  for (const char* name : {"ADPURG.TMP", "MESSPURG.TMP", "NAMEPURG.TMP", "DELTRK.TMP"}) {
    told.push_back("zobekutl: removed " + dir.file(name) + ", left by a run that was interrupted");
  }
  // The list is compared in order: the four fixed names first, then the merge file. The live
  // process's file must not be mentioned.
  told.push_back("zobekutl: removed " + dir.file(dead) + ", left by a run that was interrupted");
  EXPECT_EQ(platform.diagnostics, told);
}

// A file that holds nothing but a torn record (a crash during the first
// append) is cut like any torn tail, and told.
TEST_F(RunUtilityTest, AFileOfATornRecordAloneIsCutAndTold) {
  dir.write("AD01.dat", std::string(8, 'x'));
  write_flags(0);

  EXPECT_EQ(run(), kUtilityNotice);

  EXPECT_FALSE(dir.exists("AD01.dat"));
  EXPECT_EQ(platform.diagnostics,
            std::vector<std::string>{"zobekutl: " + dir.file("AD01.dat") +
                                     ": cut a torn last record of 8 bytes"});
}

// An ad file the utility cannot read, or may not write, is left as it is
// with a line naming it and its reason; every other file is still
// compacted, and the status says there is something to look at.
TEST_F(RunUtilityTest, AnAdFileThatCannotBeReadOrWrittenIsToldAndTheOthersAreCompacted) {
  const std::string kept = ad_bytes("20261221", false, "KEPT");
  const std::string first = ad_bytes("20261221", true) + kept;
  for (const bool read_only : {false, true}) {
    SCOPED_TRACE(read_only ? "read-only" : "unreadable");
    TempDir fresh;
    fresh.write_lines("ZOBEK.CNF", {"ZOBEK", "THE BOARD", "", "0"});
    fresh.write_lines("CATEGORY.DAT", {"01 30,@X0EA", "02 30,@X0EB", "03 30,@X0EC"});
    DeletionFlags all;
    all.bytes.fill(1);
    fresh.write("DELTRK.DAT", flags_bytes(all));
    fresh.write("AD01.dat", first);
    fresh.write("AD02.dat", first);
    fresh.write("AD03.dat", first);
    FaultyFileSystem fs(posix_file_system());
    std::string reason = "open: read-only (no write permission)";
    if (read_only) {
      fresh.make_read_only("AD02.dat");
    } else {
      // A backup restored as another user: the open is refused.
      fs.fail_call_on("AD02.dat", FsCall::kOpen, 1, Fault::kPlain, EACCES);
      reason = "open: Permission denied";
    }
    FakePlatform quiet;
    quiet.clock.start = WallTime{{2026, 12, 21}, 10, 0, 0};
    EXPECT_EQ(run_utility(quiet, DoorDir(fresh.path(), &fs)), kUtilityNotice);

    EXPECT_EQ(fresh.read("AD01.dat"), kept);
    EXPECT_EQ(fresh.read("AD02.dat"), first);
    EXPECT_EQ(fresh.read("AD03.dat"), kept);
    EXPECT_EQ(quiet.diagnostics,
              std::vector<std::string>{"zobekutl: " + fresh.file("AD02.dat") + ": " + reason +
                                       ": not compacted"});
    // Its flag stays raised for the next run.
    EXPECT_EQ(fresh.read("DELTRK.DAT")[1], 1);
    EXPECT_EQ(fresh.read("DELTRK.DAT")[0], 0);
  }
}

}  // namespace
}  // namespace zobek::test
