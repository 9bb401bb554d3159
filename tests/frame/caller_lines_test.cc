// SPDX-License-Identifier: GPL-2.0-or-later
// The whole door for today's boards: a telnet caller on a real socket named
// in DOOR32.SYS, and a caller whose terminal speaks UTF-8. Both place an ad
// that lands on disk as one placed over stdio from PCBOARD.SYS would.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shared/records.h"
#include "tests/harness/door_fixture.h"
#include "tests/harness/kit_fixture.h"
#include "tests/harness/record_bytes.h"
#include "tests/harness/telnet_peer.h"

namespace zobek::test {
namespace {

std::vector<AdRecord> stored_ads(const DoorRun& run, int category) {
  return ads_in(run.door.read(ad_file_name(category)));
}

std::string door32_sys(int socket) {
  return "2\r\n" + std::to_string(socket) +
         "\r\n38400\r\nTest BBS\r\n42\r\nTELNET CALLER\r\nTC\r\n30\r\n60\r\n1\r\n1\r\n";
}

// A main screen with a double-line box and a CP437 255 (a hard blank) in it.
std::string boxed_main_screen() {
  return "\x1b[2J\x1b[1;1H01\x1b[22;30H\xc9\xcd\xcd\xbb\x1b[23;30H\xba\xff\xff\xba"
         "\x1b[24;30H\xc8\xcd\xcd\xbc\x1b[25;1HADM.SCR\x1b[1;1H";
}

constexpr char IAC = '\xff';

TEST(TelnetDoor, ACallerOnASocketNegotiatesPlacesAnAdAndHangsUp) {
  DoorRun run;
  TelnetPeer peer(run.platform);
  run.door.write("zobek.cfg", "caller = socket\ndrop_file = door32\n");
  run.door.write("ADM.SCR", boxed_main_screen());
  run.system.write("DOOR32.SYS", door32_sys(peer.door_fd()));
  // PCBOARD.SYS of somebody else beside it: neither read nor written.
  run.write_pcboard_sys("PCB PERSON");
  const std::string pcboard = run.system.read("PCBOARD.SYS");

  ScriptedLine& p = peer.script;
  // What a client sends on connecting: consents to the board's echo and
  // suppress-go-ahead, its window size, a request for binary, an offer of
  // its terminal type.
  p.key(std::string{IAC, '\xfd', 1, IAC, '\xfd', 3,      IAC, '\xfb', 31, IAC, '\xfa', 31,
                    0,   80,     0, 25,  IAC,    '\xf0', IAC, '\xfd', 0,  IAC, '\xfb', 24});
  p.type("P").type("3\r");
  // The title comes in two reads with a command cut between them, and a
  // 255 (IAC IAC) the field cannot take.
  p.key(std::string("Oak ") + IAC).key(std::string("\xf1") + "tab" + IAC + IAC + "le\r" + '\0');
  p.key("555-1234\r\n").type("X1\r").type("100\r").type("Solid oak\r").key(std::string("\r\0", 2));
  p.type("S");
  p.hang_up();
  EXPECT_EQ(run.run(), 0);

  std::vector<AdRecord> ads = stored_ads(run, 3);
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_EQ(ads[0].seller, "TELNET CALLER");
  EXPECT_EQ(ads[0].title, "Oak table");
  EXPECT_EQ(ads[0].phone, "555-1234");
  EXPECT_EQ(ads[0].extra, "X1");
  EXPECT_EQ(ads[0].price, "100");
  EXPECT_EQ(ads[0].description[0], "Solid oak");

  // Window size and binary agreed, terminal type refused, the board's echo and
  // suppress-go-ahead left as they were (no answer to those).
  EXPECT_EQ(peer.commands, (std::string{IAC, '\xfd', 31, IAC, '\xfb', 0, IAC, '\xfe', 24}));
  // The screen's 255s went out doubled and came back whole.
  EXPECT_NE(peer.data().find("\xba\xff\xff\xba"), std::string::npos);
  EXPECT_EQ(run.system.read("PCBOARD.SYS"), pcboard);
  EXPECT_FALSE(run.platform.diagnostics.empty());
  EXPECT_EQ(run.platform.diagnostics.back(), "Carrier Lost ...");
}

// A UTF-8 telnet caller pastes a prepared ad into the card in one burst,
// accents and pound sign included, then types the last line with a typo
// and mends it in the middle of the line with the cursor keys.
TEST(TelnetDoor, Utf8CallerPastesAPreparedAdAndMendsATypo) {
  DoorRun run;
  TelnetPeer peer(run.platform);
  run.door.write("zobek.cfg", "caller = socket\ndrop_file = door32\ncaller_charset = utf8\n");
  run.system.write("DOOR32.SYS", door32_sys(peer.door_fd()));
  ScriptedLine& p = peer.script;
  p.type("P").type("3\r");
  p.key(
      "Café Müller, Zürich\r\n555-1234\r\nX1\r\n£40\r\n"
      "Fresh coffee and cake, every day from 8 to 6.\r\n"
      "Seats for forty, garden in summer.\r\n");
  const std::string left = "\x1b[D";
  p.key("Ask fr Hans" + left + left + left + left + left + left + "o\r\n").key("\r\n");
  p.type("S");
  p.hang_up();
  EXPECT_EQ(run.run(), 0);

  std::vector<AdRecord> ads = stored_ads(run, 3);
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_EQ(ads[0].title, "Caf\x82 M\x81ller, Z\x81rich");
  EXPECT_EQ(ads[0].phone, "555-1234");
  EXPECT_EQ(ads[0].extra, "X1");
  EXPECT_EQ(ads[0].price,
            "\x9c"
            "40");
  EXPECT_EQ(ads[0].description[0], "Fresh coffee and cake, every day from 8 to 6.");
  EXPECT_EQ(ads[0].description[1], "Seats for forty, garden in summer.");
  EXPECT_EQ(ads[0].description[2], "Ask for Hans");
  EXPECT_EQ(ads[0].description[3], "");
  // The caller saw what he typed, in UTF-8 (the echo's colour sequences
  // taken out).
  std::string echo;
  for (size_t i = 0; i < peer.data().size(); ++i) {
    if (peer.data()[i] == '\x1b') {
      i = peer.data().find_first_of("mHf", i);
      if (i == std::string::npos) break;
    } else {
      echo.push_back(peer.data()[i]);
    }
  }
  EXPECT_NE(echo.find("Café Müller, Zürich"), std::string::npos);
  EXPECT_NE(echo.find("£40"), std::string::npos);
  EXPECT_EQ(std::count(peer.data().begin(), peer.data().end(), '\a'), 0);
}

TEST(TelnetDoor, Utf8CallerReadsTheBoxAndTypesAccents) {
  DoorRun run;
  run.door.write("zobek.cfg", "caller = stdio\ncaller_charset = utf8\n");
  run.door.write("ADM.SCR", boxed_main_screen());
  ScriptedLine& c = run.caller();
  c.type("P").type("3\r");
  c.key("Caf\xc3\xa9 table \xe2\x82\xac\r");  // the euro sign is not in CP437
  c.type("555-1234\r").type("X1\r").type("100\r").type("Na\xc3\xaf").key("ve\r").type("\r");
  c.type("S").type("Q");
  EXPECT_EQ(run.run(), 0);

  const std::string& sent = run.platform.caller.sent;
  EXPECT_NE(sent.find("\x1b[22;30H╔══╗\x1b[23;30H║\u00a0\u00a0║\x1b[24;30H╚══╝"),
            std::string::npos);
  for (char b : sent) {
    // Every byte of 128 and above belongs to a UTF-8 sequence: a lone
    // CP437 byte would show as a replacement character.
    if (static_cast<uint8_t>(b) == 0xff) ADD_FAILURE() << "raw 255 on the wire";
  }
  std::vector<AdRecord> ads = stored_ads(run, 3);
  ASSERT_EQ(ads.size(), 1u);
  // The kit hands the door é as CP437 130 and ï as 139, which the ad
  // keeps; the euro sign has no CP437 byte and is refused with the bell.
  EXPECT_EQ(ads[0].title, "Caf\x82 table");
  EXPECT_EQ(ads[0].description[0], "Na\x8bve");
  EXPECT_EQ(std::count(sent.begin(), sent.end(), '\a'), 1);
  EXPECT_EQ(ads[0].seller, "JOHN DOE");
}

}  // namespace
}  // namespace zobek::test
