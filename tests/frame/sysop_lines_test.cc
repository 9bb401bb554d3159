// SPDX-License-Identifier: GPL-2.0-or-later
// Every error screen of the door also tells the sysop: one line on standard
// error with the error's number, the file's path, the step that failed and
// the system's reason. The caller's screen keeps its words; where a file is
// there but cannot be written, the sysop's line says so.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "door/frame/door_exit_status.h"
#include "platform/file_system.h"
#include "shared/deletion_flags_file.h"
#include "shared/records.h"
#include "tests/harness/door_fixture.h"
#include "tests/harness/faulty_file_system.h"
#include "tests/harness/record_bytes.h"
#include "tests/harness/screen_assert.h"
#include "tests/messages/message_screens.h"

namespace zobek::test {
namespace {

// One row is one way for the door to fail. The test runs arrange first, types keys, then compares
// both the screen and the sysop's line.
struct LineCase {
  const char* what;
  // Lays out the failure; may fail calls of fs, which the door then uses.
  std::function<void(DoorRun&, FaultyFileSystem&)> arrange;
  std::string keys;  // the caller's, up to the error
  // The column where the message starts. In the rows below it centres the text on 80 columns,
  // rounded down: 45 characters give (80 - 45) / 2 = 17, and 50 characters give 15.
  int x;
  const char* screen;  // the error screen's message at row 11
  // The sysop's line; $DOOR stands for the door directory, $PID for the
  // process id.
  const char* line;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in LineCase's namespace;
// without it a failure would print the row's raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.what; }

// Places an ad in category n.
std::string place_ad_in(int n) {
  // The number is typed without padding: n = 1 sends P1, although the file and the screen then
  // show 01. The two \r in a row send an empty line after the description.
  return "P" + std::to_string(n) + "\rOak table\r555-1234\rX1\r100\rSolid oak\r\rS";
}

void one_message(DoorRun& run) {
  write_mail(run, {mail("JOHN DOE", "BOB", "TV", {"Hi"})}, {"JOHN DOE"});
}

// Each search starts again at the front of the text, so both $DOOR of the rename line are
// replaced. A value must not contain its own marker, or the loop would not end.
std::string expand(std::string text, const DoorRun& run) {
  const auto put = [&](const std::string& name, const std::string& value) {
    for (size_t at; (at = text.find(name)) != std::string::npos;)
      text.replace(at, name.size(), value);
  };
  put("$DOOR", run.door.path());
  put("$PID", std::to_string(posix_file_system().process_id()));
  return text;
}

// The rows follow the error numbers from 1 to 12; errors 3, 4 and 12 have several rows because
// they can fail at different steps. Empty keys mean that the error comes up before the caller has
// chosen anything.
const LineCase kCases[] = {
    {"config_of_two_lines",
     [](DoorRun& r, FaultyFileSystem&) {
       r.door.write_lines("ZOBEK.CNF", {"c", "BOARD"});
     },
     "", 17, "CONFIGURE FILE ERROR! PLEASE NOTIFY THE SYSOP!",
     "zobek: error 1: $DOOR/ZOBEK.CNF: read: 2 lines, 3 needed"},
    {"people_read_only", [](DoorRun& r, FaultyFileSystem&) { r.door.make_read_only("PEOPLE.FIL"); },
     "", 18, "PEOPLE FILE ERROR!! PLEASE NOTIFY THE SYSOP!",
     "zobek: error 2: $DOOR/PEOPLE.FIL: open: read-only (no write permission)"},
    {"ad_file_read_only",
     [](DoorRun& r, FaultyFileSystem&) {
       // An empty file is enough, since the door is expected to fail at open, before it reads a
       // record.
       r.door.write("AD01.dat", "");
       r.door.make_read_only("AD01.dat");
     },
     place_ad_in(1), 17, "ADS DATABASE # 01 ERROR! PLEASE NOTIFY SYSOP!",
     "zobek: error 3: $DOOR/AD01.dat: open: read-only (no write permission)"},
    {"ad_file_disk_full",
     [](DoorRun&, FaultyFileSystem& fs) {
       fs.fail_call_on("AD03.dat", FsCall::kWrite, 1, Fault::kNoSpace);
     },
     place_ad_in(3), 17, "ADS DATABASE # 03 ERROR! PLEASE NOTIFY SYSOP!",
     "zobek: error 3: $DOOR/AD03.dat: write: No space left on device"},
    {"ad_file_unreadable",
     [](DoorRun& r, FaultyFileSystem& fs) {
       AdRecord ad;
       ad.seller = "JOHN DOE";
       ad.title = "OAK TABLE";
       r.door.write("AD02.dat", stored(ad));
       // With no fault named, the reason depends on the call: a failed read is expected as
       // Input/output error, a failed open or rename as Permission denied.
       fs.fail_call_on("AD02.dat", FsCall::kRead, 1);
     },
     "E2\r", 17, "ADS DATABASE # 02 ERROR! PLEASE NOTIFY SYSOP!",
     "zobek: error 3: $DOOR/AD02.dat: read: Input/output error"},
    {"category_missing", [](DoorRun& r, FaultyFileSystem&) { r.door.remove("CATEGORY.DAT"); }, "",
     17, "CATEGORY FILE ERROR!! PLEASE NOTIFY THE SYSOP!",
     "zobek: error 4: $DOOR/CATEGORY.DAT: open: No such file or directory"},
    {"category_unreadable",
     [](DoorRun&, FaultyFileSystem& fs) { fs.fail_call_on("CATEGORY.DAT", FsCall::kRead, 1); }, "",
     17, "CATEGORY FILE ERROR!! PLEASE NOTIFY THE SYSOP!",
     "zobek: error 4: $DOOR/CATEGORY.DAT: read: Input/output error"},
    {"message_not_synced",
     [](DoorRun& r, FaultyFileSystem& fs) {
       one_message(r);
       // The first sync of the file fails, so the steps before it have worked and the line must
       // name sync, not write.
       fs.fail_call_on("MESS.DAT", FsCall::kSync, 1, Fault::kFailedSync);
     },
     "M", 17, "MESS.DAT FILE ERROR!! PLEASE NOTIFY THE SYSOP!",
     "zobek: error 5: $DOOR/MESS.DAT: sync: Input/output error"},
    {"names_a_folder",
     [](DoorRun& r, FaultyFileSystem&) {
       // MESS.DAT is an ordinary empty file, which leaves the folder in the place of MESSNAME.DAT
       // as the only thing arranged to fail.
       r.door.write("MESS.DAT", "");
       r.door.make_folder("MESSNAME.DAT");
     },
     "", 15, "MESSNAME.DAT FILE ERROR!! PLEASE NOTIFY THE SYSOP!",
     "zobek: error 6: $DOOR/MESSNAME.DAT: open: Is a directory"},
    {"main_screen_missing", [](DoorRun& r, FaultyFileSystem&) { r.door.remove("ADM.SCR"); }, "", 18,
     "ADM.SCR FILE ERROR! PLEASE NOTIFY THE SYSOP!",
     "zobek: error 7: $DOOR/ADM.SCR: open: No such file or directory"},
    {"view_card_not_writable",
     [](DoorRun&, FaultyFileSystem& fs) { fs.fail_call_on("ADCRDV.SCR", FsCall::kOpen, 1); }, "",
     16, "ADCRDV.SCR FILE ERROR!! PLEASE NOTIFY THE SYSOP!",
     "zobek: error 8: $DOOR/ADCRDV.SCR: open: Permission denied"},
    {"message_card_read_only",
     [](DoorRun& r, FaultyFileSystem&) { r.door.make_read_only("ADCRDM.SCR"); }, "", 16,
     "ADCRDM.SCR FILE ERROR!! PLEASE NOTIFY THE SYSOP!",
     "zobek: error 9: $DOOR/ADCRDM.SCR: open: read-only (no write permission)"},
    {"ad_card_missing", [](DoorRun& r, FaultyFileSystem&) { r.door.remove("ADCRD.SCR"); }, "", 17,
     "ADCRD.SCR FILE ERROR! PLEASE NOTIFY THE SYSOP!",
     "zobek: error 10: $DOOR/ADCRD.SCR: open: No such file or directory"},
    {"instructions_missing", [](DoorRun& r, FaultyFileSystem&) { r.door.remove("INST.SCR"); }, "",
     17, "INST.SCR FILE ERROR!! PLEASE NOTIFY THE SYSOP!",
     "zobek: error 11: $DOOR/INST.SCR: open: No such file or directory"},
    {"flags_a_folder", [](DoorRun& r, FaultyFileSystem&) { r.door.make_folder("DELTRK.DAT"); }, "",
     16, "DELTRK.DAT FILE ERROR!! PLEASE NOTIFY THE SYSOP!",
     "zobek: error 12: $DOOR/DELTRK.DAT: open: Is a directory"},
    {"flags_not_replaced",
     [](DoorRun& r, FaultyFileSystem& fs) {
       one_message(r);  // reading it raises two flags
       // The rename is picked by its target's name; the source is the temp file, and the sysop's
       // line names both.
       fs.fail_call_on("DELTRK.DAT", FsCall::kRename, 1);
     },
     "MQQ", 16, "DELTRK.DAT FILE ERROR!! PLEASE NOTIFY THE SYSOP!",
     "zobek: error 12: $DOOR/DELTRK.$PID.TMP -> $DOOR/DELTRK.DAT: rename: Permission denied"},
};

class SysopLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(SysopLineTest, TheErrorScreenAlsoWritesTheSysopsLine) {
  const LineCase& c = GetParam();
  DoorRun run;
  FaultyFileSystem fs(posix_file_system());
  run.fs = &fs;
  c.arrange(run, fs);
  // The Q comes after the row's own keys, so a row with empty keys still gives the door one key.
  run.caller().type(c.keys).type("Q");
  // An error screen does not change the exit status, so the status alone cannot tell that
  // something failed.
  EXPECT_EQ(run.run(), kDoorDone);
  EXPECT_SCREEN(run.closing_screen(), c.x, 11, c.screen, "@X0C");
  // Comparing the whole vector also fails the test when a second line is written. The markers are
  // filled in from this run's own directory.
  EXPECT_EQ(run.platform.diagnostics, std::vector<std::string>{expand(c.line, run)});
}

INSTANTIATE_TEST_SUITE_P(Errors, SysopLineTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LineCase>& param) {
                           // GoogleTest makes this the end of the test's name, so each what must
                           // be unique and hold only letters, digits and underscores.
                           return param.param.what;
                         });

// The issue as a sysop met it: the caller's ad was lost and nothing said so.
TEST(SysopLineTest, ANewAdLostOnAReadOnlyFileLeavesItsFileUnchanged) {
  DoorRun run;
  const std::string before = std::string(kAdRecordSize, 'x');
  run.door.write("AD01.dat", before);
  run.door.make_read_only("AD01.dat");
  run.caller().type(place_ad_in(1)).type("Q");
  run.run();
  EXPECT_EQ(run.door.read("AD01.dat"), before);
  // Stops the test here when no line was written, since the next check reads element 0.
  ASSERT_EQ(run.platform.diagnostics.size(), 1u);
  EXPECT_NE(run.platform.diagnostics[0].find(run.door.file("AD01.dat")), std::string::npos);
}

}  // namespace
}  // namespace zobek::test
