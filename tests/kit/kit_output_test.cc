// SPDX-License-Identifier: GPL-2.0-or-later
// Texts, colour codes, cursor moves, the BEL rule, output buffering, the
// local screen and screen files.
#include <gtest/gtest.h>

#include "door/kit/kit.h"
#include "tests/harness/kit_fixture.h"

namespace zobek::test {
namespace {

// What the caller received since the mark.
struct Sent {
  // The mark is the length of line.sent at construction, and each call cuts from there, so one
  // Sent can be asked again as output grows. It keeps a reference, so the line has to outlive it.
  explicit Sent(ScriptedLine& line) : line_(line), from_(line.sent.size()) {}
  std::string operator()() const { return line_.sent.substr(from_); }
  ScriptedLine& line_;
  size_t from_;
};

TEST(Output, CursorAndClear) {
  StartedKit k;
  Sent sent(k.caller());
  // goto_xy takes the column first, while the sequence carries the row first: (5, 12) goes out as
  // ESC[12;5f.
  k.kit->goto_xy(5, 12);
  k.kit->clear_screen();
  k.kit->goto_xy(80, 25);
  k.kit->delay_ms(0);
  EXPECT_EQ(sent(), "\x1b[12;5f\x1b[2J\x1b[25;80f");
  EXPECT_EQ(k.kit->local_where_x(), 80);
  EXPECT_EQ(k.kit->local_where_y(), 25);
}

TEST(Output, DisplaySendsTextUnchanged) {
  StartedKit k;
  Sent sent(k.caller());
  k.kit->display("@X0Eprice $WHITE$ @XFF");
  k.kit->delay_ms(0);
  EXPECT_EQ(sent(), "@X0Eprice $WHITE$ @XFF");
}

TEST(Output, DisplayMacrosTranslates) {
  StartedKit k;
  Sent sent(k.caller());
  // $5 and the lower-case @x0e are no codes and go out as typed. The second call adds nothing of
  // its own, so "plain" follows directly.
  k.kit->display_macros("@X0EHi $WHITE$there $5 @x0e");
  k.kit->display_macros("plain");
  k.kit->delay_ms(0);
  EXPECT_EQ(sent(), "\x1b[0;1;33mHi \x1b[0;1mthere $5 @x0eplain");
  VirtualScreen screen = k.screen();
  EXPECT_EQ(screen.colour_code(1, 1), "@X0E");
  EXPECT_EQ(screen.colour_code(4, 1), "@X0F");
}

TEST(Output, WithoutAnsiCodesAreRemoved) {
  KitSession s;
  PcboardSys sys;
  sys.graphics = false;
  s.write_pcboard_sys(sys);
  // Without graphics in PCBOARD.SYS the kit asks at start-up; this key is no cursor report and
  // ends the question with no ANSI. The question must be flushed before the mark, or it would
  // count as output under test.
  s.caller().key("n");
  Kit& kit = s.start();
  ASSERT_FALSE(kit.caller_has_ansi());
  kit.delay_ms(0);
  Sent sent(s.caller());
  kit.display_macros("@X0EYOU MUST HAVE ANSI@X00@XFF");
  kit.delay_ms(0);
  EXPECT_EQ(sent(), "YOU MUST HAVE ANSI");
}

TEST(Output, LeadingBelWhileAlarmAndBellAreOff) {
  struct Case {
    const char* alarm;
    const char* bell;
    bool sent;
  } cases[] = {
      {" 0", " 0", false},
      {"-1", " 0", true},
      {" 0", "-1", true},
      {"-1", "-1", true},
  };
  // A leading BEL is dropped only when both settings are " 0"; one "-1" is enough to let it
  // through. display_macros applies the same rule to a BEL before a colour code, while the BEL
  // inside "x\athree" goes out in all four cases.
  for (const Case& c : cases) {
    StartedKit k;
    k.kit->session_record().set_caller_alarm(c.alarm);
    k.kit->session_record().set_page_bell(c.bell);
    Sent sent(k.caller());
    k.kit->display("\aone");
    k.kit->display_macros("\a@X0Etwo");
    k.kit->display("x\athree");
    k.kit->delay_ms(0);
    std::string bel = c.sent ? "\a" : "";
    EXPECT_EQ(sent(), bel + "one" + bel + "\x1b[0;1;33mtwo" + "x\athree")
        << c.alarm << "/" << c.bell;
  }
}

TEST(Output, OneWritePerFlush) {
  StartedKit k;
  ScriptedLine& line = k.caller();
  const int writes = line.writes;
  Sent sent(line);
  k.kit->clear_screen();
  for (char c : std::string("hello")) k.kit->display(std::string(1, c));
  k.kit->goto_xy(1, 2);
  k.kit->display_macros("@X0Cworld");
  EXPECT_EQ(line.writes, writes);
  EXPECT_EQ(sent(), "");
  // Local screen already up to date.
  EXPECT_EQ(k.kit->screen().row(1), "hello");
  // key_ready flushes before it looks for a key, so the eight buffered calls above leave as a
  // single write.
  EXPECT_FALSE(k.kit->key_ready());
  EXPECT_EQ(line.writes, writes + 1);
  EXPECT_EQ(sent(), "\x1b[2Jhello\x1b[2;1f\x1b[0;1;31mworld");
  // Every wait flushes; nothing to send, nothing written.
  k.kit->display("a");
  // Two more writes make three: this wait sends "a", the delay sends "b", and the wait of 0 ms
  // finds the buffer empty.
  k.kit->get_key_timed(30000);
  k.kit->display("b");
  k.kit->delay_ms(1);
  k.kit->get_key_timed(0);
  EXPECT_EQ(line.writes, writes + 3);
}

TEST(Output, LocalScreenFollowsTheCaller) {
  StartedKit k;
  k.kit->clear_screen();
  k.kit->goto_xy(30, 10);
  k.kit->display_macros("@X1EBoxed");
  k.kit->delay_ms(0);
  VirtualScreen caller = k.screen();
  for (int y = 1; y <= 25; ++y) EXPECT_EQ(k.kit->screen().row(y), caller.row(y)) << y;
  EXPECT_EQ(k.kit->screen().colour_code(30, 10), "@X1E");
  // "Boxed" fills columns 30 to 34, which leaves the cursor at 35; the colour code takes no
  // column.
  EXPECT_EQ(k.kit->local_where_x(), 35);
  EXPECT_EQ(k.kit->local_where_y(), 10);
}

TEST(Output, LocalOnlyOperations) {
  StartedKit k;
  k.kit->local_goto_xy(0, -3);
  EXPECT_EQ(k.kit->local_where_x(), 1);
  EXPECT_EQ(k.kit->local_where_y(), 1);
  k.kit->local_goto_xy(28, 11);
  // With a caller on the line, the message goes to the local screen and to diagnostics; the flush
  // below would reveal any copy buffered for the caller.
  k.kit->local_display_line("ERROR ZOBEK.CNF NOT FOUND");
  EXPECT_EQ(k.kit->screen().text(28, 11, 25), "ERROR ZOBEK.CNF NOT FOUND");
  k.kit->delay_ms(0);
  EXPECT_EQ(k.caller().sent, "");
  EXPECT_EQ(k.platform.diagnostics, std::vector<std::string>{"ERROR ZOBEK.CNF NOT FOUND"});
  k.kit->local_clear_screen();
  EXPECT_EQ(k.kit->screen().row(11), "");
}

TEST(Output, LocalModeShowsTheConsoleAtEachFlush) {
  KitSession s;
  Kit& kit = s.start(/*local=*/true);
  FakeConsole& console = s.platform.console;
  const int frames = console.frames;
  kit.display("one");
  kit.display("two");
  EXPECT_EQ(console.frames, frames);
  kit.delay_ms(0);
  EXPECT_EQ(console.frames, frames + 1);
  EXPECT_EQ(console.shown.row(1), "onetwo");
  kit.delay_ms(0);  // nothing new
  EXPECT_EQ(console.frames, frames + 1);
  kit.local_goto_xy(23, 13);
  // Unlike display, this reaches the console with no flush after it. In LOCAL mode the console
  // carries the message, so diagnostics stay empty.
  kit.local_display_line("THIS FILE MUST EXIST TO RUN THIS DOOR");
  EXPECT_EQ(console.shown.text(23, 13, 37), "THIS FILE MUST EXIST TO RUN THIS DOOR");
  EXPECT_TRUE(s.platform.diagnostics.empty());
}

struct ScreenFiles : KitSession {
  // The record has to be written before start(), which takes graphics and language from it. The
  // queued "n" settles the ANSI question, so that session runs without ANSI.
  Kit& start_with(bool graphics, const std::string& language = "    ") {
    PcboardSys sys;
    sys.graphics = graphics;
    sys.size = 144;
    sys.language = language;
    write_pcboard_sys(sys);
    if (!graphics) caller().key("n");
    Kit& k = start();
    k.delay_ms(0);  // the ANSI question and its wipe
    return k;
  }
  // Returns only what this one file added: the length is taken before display_file, and the flush
  // brings the text to the caller before the cut.
  std::string shown(Kit& k, const std::string& name) {
    size_t from = caller().sent.size();
    k.display_file(name);
    k.delay_ms(0);
    return caller().sent.substr(from);
  }
};

TEST(DisplayFile, PlainFileWithCodesTranslated) {
  ScreenFiles s;
  Kit& kit = s.start_with(true);
  // g is no hex digit, so @X0g is plain text and passes unchanged, as do the line ends.
  s.door.write("ADM.SCR", "@X0EMain\r\n@X0Aline@X0g\r\n");
  EXPECT_EQ(s.shown(kit, "ADM.SCR"), "\x1b[0;1;33mMain\r\n\x1b[0;1;32mline@X0g\r\n");
}

TEST(DisplayFile, NameIgnoresCase) {
  ScreenFiles s;
  Kit& kit = s.start_with(true);
  s.door.write("adm.scr", "lower");
  EXPECT_EQ(s.shown(kit, "ADM.SCR"), "lower");
}

TEST(DisplayFile, MissingFileShowsNothing) {
  ScreenFiles s;
  Kit& kit = s.start_with(true);
  EXPECT_EQ(s.shown(kit, "NONE.SCR"), "");
  EXPECT_FALSE(kit.session_over());
}

TEST(DisplayFile, StopsAtControlZ) {
  ScreenFiles s;
  Kit& kit = s.start_with(true);
  s.door.write("ART.SCR", "picture\x1aSAUCE00 metadata");
  EXPECT_EQ(s.shown(kit, "ART.SCR"), "picture");
}

TEST(DisplayFile, Variants) {
  struct Case {
    bool ansi;
    std::string language;
    std::vector<std::string> files;
    std::string shown;
  } cases[] = {
      {true, "    ", {"ADM.SCR", "ADM.SCRG"}, "ADM.SCRG"},
      {false, "    ", {"ADM.SCR", "ADM.SCRG"}, "ADM.SCR"},
      {true, "    ", {"ADM.SCR", "adm.scrg"}, "adm.scrg"},
      {false, "    ", {"ADM.SCRG"}, ""},
      {true, ".FRE", {"ADM.SCR", "ADM.SCRG", "ADM.SCR.FRE", "ADM.SCRG.FRE"}, "ADM.SCRG.FRE"},
      {true, ".FRE", {"ADM.SCR", "ADM.SCRG", "ADM.SCR.FRE"}, "ADM.SCR.FRE"},
      {false, ".FRE", {"ADM.SCR", "ADM.SCRG.FRE", "ADM.SCR.FRE"}, "ADM.SCR.FRE"},
      {true, ".DE ", {"ADM.SCR", "ADM.SCR.DE"}, "ADM.SCR.DE"},
      {true, "/../", {"ADM.SCR", "ADM.SCRG"}, "ADM.SCRG"},
  };
  // Each file holds its own name, so the text sent tells which one was picked. Language outranks
  // graphics: with ANSI and ".FRE", ADM.SCR.FRE wins over ADM.SCRG. The blank in ".DE " is cut,
  // and "/../" leaves the choice to graphics alone. Without ANSI a lone ADM.SCRG is not used.
  for (const Case& c : cases) {
    ScreenFiles s;
    Kit& kit = s.start_with(c.ansi, c.language);
    for (const std::string& f : c.files) s.door.write(f, f);
    EXPECT_EQ(s.shown(kit, "ADM.SCR"), c.shown) << c.ansi << c.language;
  }
}

}  // namespace
}  // namespace zobek::test
