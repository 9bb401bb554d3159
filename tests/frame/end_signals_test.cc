// SPDX-License-Identifier: GPL-2.0-or-later
// SIGHUP (the board dropped the line) and SIGTERM (a shutdown) reaching a
// door that waits: for a key, in a write the caller does not take, for a
// lock another node holds. Each door is a real process on a real socket;
// the signal ends the session as a lost carrier: exit status 0, the drop
// file written back, nothing stored half, nothing left behind.
#include <gtest/gtest.h>

#include <string>

#include "door/frame/run_door.h"
#include "platform/platform.h"
#include "tests/harness/child_processes.h"
#include "tests/harness/door_fixture.h"
#include "tests/harness/held_lock.h"
#include "tests/harness/real_lines.h"
#include "tests/harness/telnet_peer.h"

namespace zobek::test {
namespace {

constexpr int64_t kLimitMs = 60 * 1000;
constexpr size_t kGraphicsAt = 11;  // of PCBOARD.SYS
const EndSignal kSignals[] = {EndSignal::kHangUp, EndSignal::kShutdown};

// A caller whose PCBOARD.SYS says nothing of ANSI: the door asks, he
// answers, and the door writes the graphics flag back at its end. Without
// that write the file would stay as it was.
void write_asking_pcboard_sys(DoorRun& run) {
  run.write_pcboard_sys("JOHN DOE", /*graphics=*/false);
}

void expect_closed_as_after_a_lost_carrier(const DoorRun& run, const std::string& what) {
  EXPECT_EQ(run.system.read("PCBOARD.SYS").at(kGraphicsAt), 'Y') << what << ": not written back";
  for (const auto& [name, bytes] : run.door.snapshot()) {
    EXPECT_EQ(name.find(".TMP"), std::string::npos) << what << ": " << name << " left behind";
  }
}

TEST(EndSignalsTest, AHangUpOrShutdownEndsAKeyWaitAndABlockedWrite) {
  for (const bool blocked_write : {false, true}) {
    for (const EndSignal sig : kSignals) {
      const std::string what =
          std::string(blocked_write ? "blocked write" : "key wait") + ", " + end_signal_name(sig);
      DoorRun run;
      SocketPair line = make_socket_pair();
      const int door = line.door, peer = line.peer;
      run.door.write("zobek.cfg", "caller = socket\nsocket = " + std::to_string(door) + "\n");
      write_asking_pcboard_sys(run);
      // A main screen far larger than the socket holds: the door's write
      // of it cannot end while the caller takes nothing.
      if (blocked_write) run.door.write("ADM.SCR", std::string(1 << 20, 'x'));
      const std::string log = run.door.file("stderr.log");

      const int child = start_child([&] {
        standard_error_to(log);
        const std::unique_ptr<Platform> platform = make_posix_platform(EndSignals::kEndWaits);
        return run_door(*platform, run.door.dir(), run.args());
      });
      EXPECT_NE(read_until(peer, "\x1b[6n", kLimitMs), "") << what;
      ASSERT_TRUE(send_text(peer, "\x1b[1;1R"));
      if (!blocked_write) {
        EXPECT_NE(read_until(peer, "MAIN  MENU", kLimitMs), "") << what;
      }
      EXPECT_TRUE(wait_until_blocked(child)) << what;
      send_end_signal(child, sig);

      EXPECT_EQ(wait_child_for(child, kLimitMs), 0) << what;
      expect_closed_as_after_a_lost_carrier(run, what);
      EXPECT_NE(run.door.read("stderr.log").find("Carrier Lost ..."), std::string::npos) << what;
      close_pair(line);
    }
  }
}

// The door waits on the test's clock while another node holds AD03.dat;
// its first pause in the wait is where the signal comes.
TEST(EndSignalsTest, AHangUpOrShutdownEndsALockWait) {
  for (const EndSignal sig : kSignals) {
    const char* what = end_signal_name(sig);
    DoorRun run;
    write_asking_pcboard_sys(run);
    const HeldByAnotherNode holder(run.door, "AD03.dat");
    Gate in_the_wait;
    // What the child found: 0 when the wait ended early and quietly.
    enum { kFine, kNoRun, kErrorShown, kBoundReached };
    const int child = start_child([&] {
      handle_signals(EndSignals::kEndWaits);
      TelnetPeer peer(run.platform);
      run.door.write("zobek.cfg", "caller = socket\nsocket = " + std::to_string(peer.door_fd()));
      ScriptedLine& p = peer.script;
      p.key("\x1b[1;1R").type("P").type("3\r");
      p.type("OAK TABLE\r").type("555-0100\r").type("X1\r").type("10\r").type("\r");
      int64_t asked_at = -1;
      p.then([&] { asked_at = run.platform.clock.now_ms(); }).type("S");
      bool arrived = false;
      run.platform.clock.on_sleep = [&](int64_t) {
        if (asked_at < 0 || arrived) return;
        arrived = true;
        in_the_wait.arrive_and_wait();
      };
      if (run.run() != 0) return kNoRun;
      if (peer.data().find("ERROR") != std::string::npos) return kErrorShown;
      if (run.platform.clock.now_ms() - asked_at >= kFileLockWaitMs) return kBoundReached;
      return kFine;
    });
    EXPECT_TRUE(in_the_wait.wait_for(1)) << what;
    send_end_signal(child, sig);
    in_the_wait.open();

    EXPECT_EQ(wait_child_for(child, kLimitMs), kFine) << what;
    EXPECT_FALSE(run.door.exists("AD03.dat")) << what;
    expect_closed_as_after_a_lost_carrier(run, what);
  }
}

}  // namespace
}  // namespace zobek::test
