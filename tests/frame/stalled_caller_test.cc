// SPDX-License-Identifier: GPL-2.0-or-later
// A caller whose terminal stops taking output, on the scripted line and on
// a real socket that fills up: the door's write waits the keyboard
// time-out on the clock and the session ends as a lost carrier, with the
// drop file written back and the files as they were.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "shared/door_lock.h"
#include "shared/records.h"
#include "tests/harness/door_fixture.h"
#include "tests/harness/telnet_peer.h"

namespace zobek::test {
namespace {

constexpr int64_t kStallMs = 10 * 60 * 1000;

TEST(StalledCallerTest, ACallerWhoStopsReadingIsGoneAfterTheKeyboardTimeOut) {
  for (const bool socket : {false, true}) {
    const char* what = socket ? "socket" : "stdio";
    DoorRun run;
    run.write_pcboard_sys("JOHN DOE", /*graphics=*/false);  // the door asks, writes it back
    run.door.write(kDeletionFlagsFile, std::string(kDeletionFlagsSize, '\0'));
    run.door.write(kLockFile, "");
    TelnetPeer peer(run.platform);
    ScriptedLine& caller = socket ? peer.script : run.caller();
    if (socket) {
      run.door.write("zobek.cfg", "caller = socket\nsocket = " + std::to_string(peer.door_fd()));
      // A main screen larger than the socket holds.
      run.door.write("ADM.SCR", std::string(1 << 20, 'x'));
    }
    const std::map<std::string, std::string> before = run.door.snapshot();

    // On the socket the caller stops at once and the main screen fills it;
    // on the scripted line he stops in the middle of an ad.
    int64_t stopped_at = 0;
    caller.key("\x1b[1;1R");
    if (!socket) {
      caller.type("P").type("3\r").type("OAK TABLE\r");
      caller.then([&] { stopped_at = run.platform.clock.now_ms(); });
    }
    caller.stop_reading();
    caller.type("555-0100\r").type("X1\r").type("10\r").type("\r").type("S");
    EXPECT_EQ(run.run(), 0) << what;

    // The stalled write, the second look at the line, the goodbye's pause.
    EXPECT_EQ(run.platform.clock.now_ms() - stopped_at, kStallMs + 1000 + 5000) << what;
    EXPECT_EQ(run.platform.diagnostics, std::vector<std::string>{"Carrier Lost ..."}) << what;
    std::map<std::string, std::string> after = run.door.snapshot();
    EXPECT_NE(after["ZOBEK.LOG"].find("session end: carrier lost"), std::string::npos) << what;
    after.erase("ZOBEK.LOG");
    // The one thing stored: the day of the caller's visit.
    EXPECT_EQ(after["CALLERS.DAT"].substr(0, 9), std::string(1, '\x28') + "JOHN DOE") << what;
    after.erase("CALLERS.DAT");
    EXPECT_EQ(after, before) << what;
    EXPECT_EQ(run.system.read("PCBOARD.SYS").at(11), 'Y') << what;
  }
}

}  // namespace
}  // namespace zobek::test
