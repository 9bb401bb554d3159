// SPDX-License-Identifier: GPL-2.0-or-later
// Keys, waits, ANSI detection and the three ends of a session.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "door/kit/caller_input.h"
#include "door/kit/kit.h"
#include "tests/harness/kit_fixture.h"
#include "tests/harness/telnet_peer.h"

namespace zobek::test {
namespace {

const std::string kAnsiQuestion = "\r[ANSI detect]\x1b[6n";
const std::string kAnsiWipe = "\r                 \r";

// A caller whose PCBOARD.SYS says nothing of graphics, so the kit asks.
struct AskingSession : KitSession {
  AskingSession() {
    PcboardSys sys;
    sys.graphics = false;
    write_pcboard_sys(sys);
  }
};

TEST(DetectAnsi, Answers) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;  // each arrives at a wait
    bool ansi;
    int64_t ms;  // time the detection took
  } cases[] = {
      {"cursor report", {"\x1b[12;40R"}, true, 0},
      {"report in pieces", {"\x1b", "[", "24;80R"}, true, 0},
      {"other key", {"x"}, false, 0},
      {"Enter", {"\r"}, false, 0},
      {"digits only",
       {"\x1b"
        "12;"},
       false,
       6000},
      {"bracket, then silence", {"\x1b[1"}, true, 6000},
      {"silence", {}, false, 6000},
  };
  for (const Case& c : cases) {
    AskingSession s;
    for (const std::string& k : c.keys) s.caller().key(k);
    Kit& kit = s.start();
    EXPECT_EQ(kit.caller_has_ansi(), c.ansi) << c.what;
    EXPECT_EQ(kit.session_record().graphics(), c.ansi) << c.what;
    EXPECT_EQ(s.platform.clock.now_ms(), c.ms) << c.what;
    kit.delay_ms(0);
    EXPECT_EQ(s.caller().sent, kAnsiQuestion + kAnsiWipe) << c.what;
  }
}

TEST(DetectAnsi, SilenceIsAnsweredAfterSixSecondsInTotal) {
  AskingSession s;
  s.caller().wait(2500).key("\x1b").wait(2500).key("1");  // nothing that ends it
  s.start();
  EXPECT_EQ(s.platform.clock.now_ms(), 6000);
}

TEST(DetectAnsi, LineIsWipedAfterTheQuestion) {
  AskingSession s;
  s.caller().key("\x1b[1;1R");
  Kit& kit = s.start();
  kit.display("ok");
  kit.delay_ms(0);
  VirtualScreen screen = s.caller().screen();
  EXPECT_EQ(screen.row(1), "ok");
  EXPECT_EQ(screen.where_x(), 3);
}

TEST(DetectAnsi, GraphicsFlagAlreadySet) {
  KitSession s;
  Kit& kit = s.start();
  EXPECT_TRUE(kit.caller_has_ansi());
  kit.delay_ms(0);
  EXPECT_EQ(s.caller().sent, "");
}

TEST(DetectAnsi, KeysTypedBeforeTheQuestionAreNoAnswer) {
  AskingSession s;
  s.caller().type_ahead("\r").key("\x1b[5;5R");
  Kit& kit = s.start();
  EXPECT_TRUE(kit.caller_has_ansi());
}

TEST(Keys, SilentWaitGives255AfterItsTime) {
  StartedKit k;
  EXPECT_EQ(k.kit->get_key_timed(30000), 255);
  EXPECT_EQ(k.platform.clock.now_ms(), 30000);
  EXPECT_FALSE(k.kit->session_over());
}

TEST(Keys, KeyWithinTheWait) {
  StartedKit k;
  k.caller().wait(5000).key("a");
  EXPECT_EQ(k.kit->get_key_timed(30000), 'a');
  EXPECT_EQ(k.platform.clock.now_ms(), 5000);
}

TEST(Keys, WaitDoesNotEndAtMidnight) {
  KitSession s;
  s.platform.clock.start = WallTime{{2026, 12, 31}, 23, 59, 50};
  Kit& kit = s.start();
  EXPECT_EQ(kit.get_key_timed(30000), 255);
  EXPECT_EQ(s.platform.clock.now_ms(), 30000);
}

// A cursor key is one key without a character, also when the line cuts it;
// an Escape that nothing follows within 100 ms is the Escape key, on the
// fake clock, and what comes later is typed as it is.
TEST(Keys, CallersKeySequencesAndTheEscapeKey) {
  struct Case {
    const char* what;
    std::function<void(ScriptedLine&)> script;
    std::vector<int> keys;
    int64_t ms;  // the clock when the first key came
  } cases[] = {
      {"cursor key", [](ScriptedLine& c) { c.key("\x1b[A"); }, {kNoCharacterKey}, 0},
      {"cut after ESC", [](ScriptedLine& c) { c.key("\x1b").key("[A"); }, {kNoCharacterKey}, 0},
      {"rest within 99 ms",
       [](ScriptedLine& c) { c.key("\x1b").wait(99).key("OQ"); },
       {kNoCharacterKey},
       99},
      {"lone Escape", [](ScriptedLine& c) { c.key("\x1b"); }, {27}, 100},
      {"rest after 100 ms",
       [](ScriptedLine& c) { c.key("\x1b").wait(100).key("[A"); },
       {27, '[', 'A'},
       100},
      {"Escape and a letter", [](ScriptedLine& c) { c.key("\x1bq"); }, {27, 'q'}, 0},
      {"sequence cut mid-way waits for its end",
       [](ScriptedLine& c) { c.key("\x1b[1").wait(5000).key("5~x"); },
       {kNoCharacterKey, 'x'},
       5000},
  };
  for (const Case& c : cases) {
    StartedKit k;
    c.script(k.caller());
    std::vector<int> got;
    int64_t first_at = -1;
    for (size_t i = 0; i < c.keys.size(); ++i) {
      got.push_back(k.kit->get_key_timed(30000));
      if (first_at < 0) first_at = k.platform.clock.now_ms();
    }
    EXPECT_EQ(got, c.keys) << c.what;
    EXPECT_EQ(first_at, c.ms) << c.what;
    EXPECT_EQ(k.kit->get_key_timed(30000), 255) << c.what << ": a key too many";
  }
}

// DEL is Backspace and a key's sequence is one key on every line the kit
// reads: stdio and a telnet socket, each in CP437 and in UTF-8 (which may
// send the C1 form of CSI).
TEST(Keys, DelAndKeySequencesOnEveryLine) {
  for (const bool socket : {false, true}) {
    for (const bool utf8 : {false, true}) {
      SCOPED_TRACE(std::string(socket ? "socket" : "stdio") + (utf8 ? ", UTF-8" : ", CP437"));
      KitSession s;
      TelnetPeer peer(s.platform);
      std::string config = utf8 ? "caller_charset = utf8\n" : "";
      if (socket) config += "caller = socket\nsocket = " + std::to_string(peer.door_fd()) + "\n";
      s.write_kit_config(config);
      ScriptedLine& line = socket ? peer.script : s.caller();
      line.key("a\x7f").key("\x1b[").key("A\x1bOQ");
      if (utf8)
        line.key(
            "\xc2\x9b"
            "6~");
      line.key("b\r");
      Kit& kit = s.start();
      std::vector<int> want = {'a', 8, kNoCharacterKey, kNoCharacterKey};
      if (utf8) want.push_back(kNoCharacterKey);
      want.push_back('b');
      want.push_back(13);
      std::vector<int> got;
      for (size_t i = 0; i < want.size(); ++i) got.push_back(kit.get_key_timed(30000));
      EXPECT_EQ(got, want);
      EXPECT_EQ(s.platform.clock.now_ms(), 0);
    }
  }
}

// Six key presses without a character in a row are no silence: the kit
// counts each as a key, so the door's idle count starts again.
TEST(Keys, KeySequenceIsAKeyPressNotASilentWait) {
  StartedKit k;
  k.caller().wait(29000).key("\x1b[B").wait(29000).key("\x1bOP");
  EXPECT_EQ(k.kit->get_key_timed(30000), kNoCharacterKey);
  EXPECT_EQ(k.kit->get_key_timed(30000), kNoCharacterKey);
  EXPECT_EQ(k.platform.clock.now_ms(), 58000);
}

TEST(Keys, CallersNulAndItsFollower) {
  StartedKit k;
  k.caller().key(std::string("\0H", 2));
  EXPECT_EQ(k.kit->get_key_timed(30000), 0);
  EXPECT_EQ(k.kit->get_key(), 'H');
}

TEST(Keys, EnterArrivesAsOne13) {
  struct Case {
    std::vector<std::string> reads;
  } cases[] = {
      {{"\r", "y"}},
      {{"\r\n", "y"}},
      {{std::string("\r\0", 2), "y"}},
      {{"\n", "y"}},
      {{std::string("\r\0y", 3)}},
      {{"\r", "\n", "y"}},
  };
  for (const Case& c : cases) {
    StartedKit k;
    for (const std::string& r : c.reads) k.caller().key(r);
    EXPECT_EQ(k.kit->get_key_timed(30000), 13);
    EXPECT_EQ(k.kit->get_key_timed(30000), 'y');
    EXPECT_EQ(k.platform.clock.now_ms(), 0);
  }
}

TEST(Keys, PollSeesOnlyKeysAlreadyWaiting) {
  StartedKit k;
  k.caller().key("s");
  EXPECT_FALSE(k.kit->key_ready());
  EXPECT_EQ(k.kit->get_key_timed(30000), 's');
  k.caller().type_ahead("t");
  EXPECT_TRUE(k.kit->key_ready());
  EXPECT_EQ(k.kit->get_key(), 't');
  EXPECT_EQ(k.platform.clock.now_ms(), 0);
}

// A flood the door cannot keep up with: the kit keeps the latest keys up to
// its type-ahead's bound, so the key after the flood comes soon and the
// queue never grows with the flood.
TEST(Keys, TypeAheadKeepsTheLatestKeysOfAFlood) {
  StartedKit k;
  k.caller().key("A" + std::string(20 << 20, 'x') + "B").type("C");
  EXPECT_EQ(k.kit->get_key_timed(30000), 'x');  // "A" was pushed out
  int before_b = 1;
  while (k.kit->get_key_timed(30000) == 'x') ++before_b;
  EXPECT_EQ(before_b, 4095);
  EXPECT_EQ(k.kit->get_key_timed(30000), 'C');
}

TEST(Keys, DelayReadsNothing) {
  StartedKit k;
  k.caller().key("z");
  k.kit->delay_ms(5000);
  EXPECT_EQ(k.platform.clock.now_ms(), 5000);
  EXPECT_EQ(k.platform.clock.slept_ms, 5000);
  EXPECT_EQ(k.kit->get_key_timed(30000), 'z');
}

TEST(LocalKeys, FunctionKeyIs255AndEscapeIs27) {
  KitSession s;
  Kit& kit = s.start(/*local=*/true);
  s.platform.console.keys.key("\x1b[A").key("\x1bOP").key("\xe3").key("\x1b").key("q");
  EXPECT_EQ(kit.get_key_timed(30000), 255);
  EXPECT_EQ(kit.get_key_timed(30000), 255);
  EXPECT_EQ(kit.get_key_timed(30000), 255);
  EXPECT_EQ(kit.get_key_timed(30000), 27);
  EXPECT_EQ(kit.get_key_timed(30000), 'q');
  EXPECT_EQ(s.platform.clock.now_ms(), 0);
  EXPECT_FALSE(kit.session_over());
}

// A sysop's terminal in a UTF-8 locale types é as two bytes: the kit hands
// the door its CP437 byte, never the two halves as two CP437 characters.
TEST(LocalKeys, AUtf8KeyboardTypesCp437Letters) {
  KitSession s;
  s.platform.console.utf8 = true;
  Kit& kit = s.start(/*local=*/true);
  s.platform.console.keys.key("\xc3").key("\xa9\xe2\x82\xac").key("q");
  EXPECT_EQ(kit.get_key_timed(30000), 0x82);
  EXPECT_EQ(kit.get_key_timed(30000), 0x1e);  // the euro sign: refused
  EXPECT_EQ(kit.get_key_timed(30000), 'q');
}

TEST(LocalKeys, NoTimeLimitInLocalMode) {
  KitSession s;
  PcboardSys sys;
  sys.minutes = 1;
  s.write_pcboard_sys(sys);
  Kit& kit = s.start(/*local=*/true);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(kit.get_key_timed(30000), 255);
  EXPECT_FALSE(kit.session_over());
}

TEST(SessionEnd, CarrierLostAfterASecondLook) {
  StartedKit k;
  k.kit->display("before");
  k.caller().hang_up();
  EXPECT_EQ(k.kit->get_key_timed(30000), 227);
  EXPECT_TRUE(k.kit->session_over());
  EXPECT_EQ(k.platform.clock.slept_ms, 1000);
  EXPECT_EQ(k.platform.clock.now_ms(), 1000);
  // The local screen shows it; the caller, who is gone, gets nothing more.
  EXPECT_EQ(k.platform.diagnostics, std::vector<std::string>{"Carrier Lost ..."});
  EXPECT_EQ(k.kit->screen().row(2), "Carrier Lost ...");
  EXPECT_EQ(k.caller().sent.find("Carrier"), std::string::npos);
  EXPECT_EQ(k.kit->get_key(), 227);
  EXPECT_TRUE(k.kit->key_ready());
  EXPECT_EQ(k.platform.clock.slept_ms, 1000);
}

TEST(SessionEnd, CarrierLostSeenByKeyReady) {
  StartedKit k;
  k.caller().type("ab").hang_up();
  EXPECT_EQ(k.kit->get_key_timed(30000), 'a');
  EXPECT_EQ(k.kit->get_key_timed(30000), 'b');
  EXPECT_TRUE(k.kit->key_ready());  // so the next get_key notices
  EXPECT_EQ(k.kit->get_key(), 227);
  EXPECT_TRUE(k.kit->session_over());
}

TEST(SessionEnd, TimeLimit) {
  KitSession s;
  PcboardSys sys;
  sys.minutes = 1;
  s.write_pcboard_sys(sys);
  Kit& kit = s.start();
  EXPECT_EQ(kit.get_key_timed(30000), 255);
  EXPECT_EQ(kit.get_key_timed(30000), 227);
  EXPECT_TRUE(kit.session_over());
  EXPECT_EQ(s.platform.clock.now_ms(), 60000);
  EXPECT_EQ(s.caller().screen().row(2), "Time Limit Exceeded!");
  EXPECT_EQ(s.platform.diagnostics, std::vector<std::string>{"Time Limit Exceeded!"});
  // Over stays over, and at once.
  s.caller().key("k");
  EXPECT_EQ(kit.get_key(), 227);
  EXPECT_EQ(kit.get_key_timed(30000), 227);
  EXPECT_EQ(s.platform.clock.now_ms(), 60000);
}

TEST(SessionEnd, TimeLimitInsideGetKey) {
  KitSession s;
  PcboardSys sys;
  sys.minutes = 3;
  s.write_pcboard_sys(sys);
  Kit& kit = s.start();
  EXPECT_EQ(kit.get_key(), 227);
  EXPECT_EQ(s.platform.clock.now_ms(), 3 * 60000);
  EXPECT_EQ(s.caller().screen().row(2), "Time Limit Exceeded!");
}

TEST(SessionEnd, KeyboardTimeoutInsideGetKey) {
  struct Case {
    std::string config;
    int64_t ms;
  } cases[] = {
      {"", 10 * 60000},
      {"keyboard_timeout = 2\n", 2 * 60000},
  };
  for (const Case& c : cases) {
    KitSession s;
    s.write_kit_config(c.config);
    Kit& kit = s.start();
    s.caller().wait(60000).key("a");  // a key restarts the count
    EXPECT_EQ(kit.get_key(), 'a');
    EXPECT_EQ(kit.get_key(), 227);
    EXPECT_TRUE(kit.session_over());
    EXPECT_EQ(s.platform.clock.now_ms(), 60000 + c.ms) << c.config;
    EXPECT_EQ(s.caller().screen().row(2), "Keyboard Time Expired!") << c.config;
  }
}

// A caller whose terminal stopped taking output is gone once a write has
// waited the keyboard time-out (or, without one, ten minutes) in vain.
TEST(SessionEnd, ACallerWhoStopsReadingIsGoneAtTheWriteBound) {
  struct Case {
    std::string config;
    int64_t ms;
  } cases[] = {
      {"", 10 * 60000},
      {"keyboard_timeout = 2\n", 2 * 60000},
      {"keyboard_timeout = 0\n", 10 * 60000},
  };
  for (const Case& c : cases) {
    KitSession s;
    s.write_kit_config(c.config);
    Kit& kit = s.start();
    s.caller().stop_reading();
    kit.key_ready();  // the kit's look at the line reaches that point
    kit.display("MENU");
    EXPECT_EQ(kit.get_key_timed(30000), 227) << c.config;
    EXPECT_TRUE(kit.session_over()) << c.config;
    // The write's wait, then the second look at the line.
    EXPECT_EQ(s.platform.clock.now_ms(), c.ms + 1000) << c.config;
    EXPECT_EQ(s.caller().stalled_writes, 1) << c.config;
    EXPECT_EQ(s.platform.diagnostics, std::vector<std::string>{"Carrier Lost ..."}) << c.config;
  }
}

TEST(SessionEnd, NoKeyboardTimeoutWhenZero) {
  KitSession s;
  s.write_kit_config("keyboard_timeout = 0\n");
  Kit& kit = s.start();
  EXPECT_EQ(kit.get_key(), 227);
  EXPECT_EQ(s.platform.clock.now_ms(), 60 * 60000);  // the time limit ends it
  EXPECT_EQ(s.caller().screen().row(2), "Time Limit Exceeded!");
}

TEST(SessionEnd, TimedWaitsDoNotCountAsKeyboardInactivity) {
  StartedKit k;
  for (int i = 0; i < 40; ++i) ASSERT_EQ(k.kit->get_key_timed(30000), 255);
  EXPECT_FALSE(k.kit->session_over());
}

}  // namespace
}  // namespace zobek::test
