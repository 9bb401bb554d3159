// SPDX-License-Identifier: GPL-2.0-or-later
// The telnet filter: commands and subnegotiations out of the caller's data,
// wherever the reads split them, the answers it gives, and its bounds
// against a client that never stops asking or never ends a subnegotiation.
#include "platform/telnet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zobek {
namespace {

std::string b(std::initializer_list<int> bytes) {
  std::string s;
  for (int c : bytes) s.push_back(static_cast<char>(c));
  return s;
}

constexpr int IAC = 255, SB = 250, SE = 240, WILL = 251, WONT = 252, DO = 253, DONT = 254;
constexpr int kBinary = 0, kEcho = 1, kSga = 3, kTtype = 24, kNaws = 31, kLinemode = 34;

struct Fed {
  std::string data;
  std::string answer;
};

Fed feed_reads(const std::vector<std::string>& reads) {
  TelnetFilter f;
  Fed out;
  for (const std::string& r : reads) f.feed(r, &out.data, &out.answer);
  return out;
}

TEST(TelnetFilter, DataAndCommandsInEveryCut) {
  struct Case {
    const char* what;
    std::vector<std::string> reads;
    std::string data;
  } cases[] = {
      {"plain bytes", {"abc\x1b[A"}, "abc\x1b[A"},
      {"IAC IAC is one 255", {b({'a', IAC, IAC, 'b'})}, b({'a', 255, 'b'})},
      {"IAC IAC split", {b({'a', IAC}), b({IAC, 'b'})}, b({'a', 255, 'b'})},
      {"command split after IAC", {b({'a', IAC}), b({WILL, kNaws, 'b'})}, "ab"},
      {"command split before option", {b({'a', IAC, DO}), b({kTtype, 'b'})}, "ab"},
      {"NOP and GA dropped", {b({'x', IAC, 241, IAC, 249, 'y'})}, "xy"},
      {"subnegotiation", {b({'a', IAC, SB, kNaws, 0, 80, 0, 25, IAC, SE, 'b'})}, "ab"},
      {"subnegotiation split",
       {b({'a', IAC, SB, kNaws, 0}), b({80, 0, 25, IAC}), b({SE, 'b'})},
       "ab"},
      {"IAC IAC inside subnegotiation",
       {b({IAC, SB, kNaws, 0, IAC, IAC, 0, 25, IAC, SE, 'z'})},
       "z"},
      {"subnegotiation without SE ends at the next command",
       {b({IAC, SB, kTtype, 0, 'v', 't', IAC, WONT, kLinemode, 'q'})},
       "q"},
      {"CR NUL is CR", {b({'a', 13, 0, 'b'})}, b({'a', 13, 'b'})},
      {"CR NUL split", {b({'a', 13}), b({0, 'b'})}, b({'a', 13, 'b'})},
      {"CR LF kept for the key decoder", {b({13, 10})}, b({13, 10})},
      {"NUL not after CR is data", {b({'a', 0, 'b'})}, b({'a', 0, 'b'})},
      {"CR then IAC", {b({13, IAC, IAC})}, b({13, 255})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(feed_reads(c.reads).data, c.data) << c.what;
  }
}

// One stream with every kind of command, cut into two reads at every place:
// the data and the answers never depend on where the cut falls.
TEST(TelnetFilter, EveryCutGivesTheSameResult) {
  const std::string stream =
      b({'a', IAC, DO, kBinary, 13, 0,  IAC, IAC, IAC, SB,   kNaws,  0,   80, IAC, IAC,
         25,  IAC, SE, 'b',     13, 10, IAC, 241, IAC, WILL, kTtype, 'c', 13, 0});
  const Fed whole = feed_reads({stream});
  EXPECT_EQ(whole.data, b({'a', 13, 255, 'b', 13, 10, 'c', 13}));
  EXPECT_EQ(whole.answer, b({IAC, WILL, kBinary, IAC, DONT, kTtype}));
  for (size_t cut = 0; cut <= stream.size(); ++cut) {
    Fed f = feed_reads({stream.substr(0, cut), stream.substr(cut)});
    EXPECT_EQ(f.data, whole.data) << "cut at " << cut;
    EXPECT_EQ(f.answer, whole.answer) << "cut at " << cut;
  }
}

TEST(TelnetFilter, AnswersKeepTheBoardsSettingsAndRefuseTheRest) {
  struct Case {
    const char* what;
    std::string in;
    std::string answer;
  } cases[] = {
      // The board offered echo and suppress-go-ahead; the client's consent is
      // no new request.
      {"DO ECHO acknowledged", b({IAC, DO, kEcho}), ""},
      {"DO SGA acknowledged", b({IAC, DO, kSga}), ""},
      {"DO BINARY agreed", b({IAC, DO, kBinary}), b({IAC, WILL, kBinary})},
      {"DO BINARY twice answered once", b({IAC, DO, kBinary, IAC, DO, kBinary}),
       b({IAC, WILL, kBinary})},
      {"WILL BINARY agreed", b({IAC, WILL, kBinary}), b({IAC, DO, kBinary})},
      {"WILL NAWS agreed", b({IAC, WILL, kNaws}), b({IAC, DO, kNaws})},
      {"WILL ECHO refused", b({IAC, WILL, kEcho}), b({IAC, DONT, kEcho})},
      {"WILL TTYPE refused", b({IAC, WILL, kTtype}), b({IAC, DONT, kTtype})},
      {"DO LINEMODE refused", b({IAC, DO, kLinemode}), b({IAC, WONT, kLinemode})},
      {"DONT ECHO obeyed", b({IAC, DONT, kEcho}), b({IAC, WONT, kEcho})},
      {"DONT for what is off", b({IAC, DONT, kLinemode}), ""},
      {"WONT for what is off", b({IAC, WONT, kTtype}), ""},
      {"WONT after WILL", b({IAC, WILL, kBinary, IAC, WONT, kBinary}),
       b({IAC, DO, kBinary, IAC, DONT, kBinary})},
  };
  for (const Case& c : cases) {
    Fed f = feed_reads({c.in});
    EXPECT_EQ(f.answer, c.answer) << c.what;
    EXPECT_EQ(f.data, "") << c.what;
  }
}

// A client asking the same things thousands of times: one answer per
// change of state, so the answers stay as small as the changes, and a
// refusal is never repeated.
TEST(TelnetFilter, ANegotiationStormGetsOneAnswerPerChangeOfState) {
  const auto times = [](const std::string& request, int n) {
    std::string all;
    for (int i = 0; i < n; ++i) all += request;
    return all;
  };
  struct Case {
    const char* what;
    std::string storm;
    std::string answer;
  } cases[] = {
      {"DO of a refused option", times(b({IAC, DO, kTtype}), 5000), b({IAC, WONT, kTtype})},
      {"WILL of a refused option", times(b({IAC, WILL, kEcho}), 5000), b({IAC, DONT, kEcho})},
      {"refused, withdrawn, asked again", times(b({IAC, WILL, kTtype, IAC, WONT, kTtype}), 5000),
       b({IAC, DONT, kTtype})},
      {"DO of what is in force", times(b({IAC, DO, kEcho}), 5000), ""},
      {"WILL of an agreed option", times(b({IAC, WILL, kNaws}), 5000), b({IAC, DO, kNaws})},
      // Every request changes the state here: each gets its one answer.
      {"DO and DONT in turn", times(b({IAC, DO, kBinary, IAC, DONT, kBinary}), 3),
       times(b({IAC, WILL, kBinary, IAC, WONT, kBinary}), 3)},
  };
  for (const Case& c : cases) {
    Fed f = feed_reads({c.storm});
    EXPECT_EQ(f.answer, c.answer) << c.what;
    EXPECT_EQ(f.data, "") << c.what;
  }
}

// A subnegotiation that never ends must not swallow the caller's keys: past
// its bound the filter goes back to data.
TEST(TelnetFilter, ASubnegotiationEndsAtItsBound) {
  // With the option's byte, as much as a subnegotiation may hold.
  const std::string body(kMaxSubnegotiation - 1, 's');
  struct Case {
    const char* what;
    std::vector<std::string> reads;
    std::string data;
  } cases[] = {
      {"bound reached, keys after it", {b({IAC, SB, kTtype}) + body + "keys"}, "keys"},
      {"bound reached across reads", {b({IAC, SB, kTtype}) + body.substr(1), "s", "Q"}, "Q"},
      {"commands after the bound are commands",
       {b({IAC, SB, kTtype}) + body + b({IAC, DO, kBinary}) + "k"},
       "k"},
  };
  for (const Case& c : cases) EXPECT_EQ(feed_reads(c.reads).data, c.data) << c.what;
}

TEST(TelnetFilter, OptionStateFollowsTheAnswers) {
  TelnetFilter f;
  std::string data, answer;
  EXPECT_TRUE(f.door_will(kEcho));
  f.feed(b({IAC, DONT, kEcho, IAC, DO, kBinary, IAC, WILL, kNaws}), &data, &answer);
  EXPECT_FALSE(f.door_will(kEcho));
  EXPECT_TRUE(f.door_will(kBinary));
  EXPECT_TRUE(f.client_will(kNaws));
}

TEST(TelnetFilter, EscapeDoublesEvery255) {
  EXPECT_EQ(TelnetFilter::escape("abc"), "abc");
  EXPECT_EQ(TelnetFilter::escape(b({'a', 255, 'b', 255, 255})),
            b({'a', 255, 255, 'b', 255, 255, 255, 255}));
  EXPECT_EQ(TelnetFilter::escape(b({254, 13, 0})), b({254, 13, 0}));
}

}  // namespace
}  // namespace zobek
