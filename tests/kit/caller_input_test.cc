// SPDX-License-Identifier: GPL-2.0-or-later
// The caller's key decoder on byte streams: line ends, DEL, and the escape
// sequences of cursor, editing and function keys, however the reads (and a
// telnet line's commands) cut them.
#include "door/kit/caller_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/kit/caller_charset.h"
#include "platform/telnet.h"

namespace zobek {
namespace {

constexpr int K = kNoCharacterKey;

// Feeds each read in turn and gives the keys.
std::vector<int> keys_of(std::initializer_list<std::string_view> reads) {
  CallerInput input;
  std::deque<uint8_t> keys;
  for (std::string_view r : reads) input.feed(r, &keys);
  return std::vector<int>(keys.begin(), keys.end());
}

TEST(CallerInput, EveryLineEndIsOneEnter) {
  struct Case {
    std::string_view bytes;
    std::vector<int> keys;
  } cases[] = {
      {"a\rb", {'a', 13, 'b'}},
      {"a\r\nb", {'a', 13, 'b'}},
      {std::string_view("a\r\0b", 4), {'a', 13, 'b'}},
      {"a\nb", {'a', 13, 'b'}},
      {"\r\r", {13, 13}},
      {"\r\n\r\n", {13, 13}},
      {"\n\n", {13, 13}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keys_of({c.bytes}), c.keys) << c.bytes;
  }
}

TEST(CallerInput, NulAfterCrDoesNotEatTheNextKey) {
  EXPECT_EQ(keys_of({std::string_view("\r\0y", 3)}), (std::vector<int>{13, 'y'}));
  // Only one byte belongs to the CR: a second NUL is a key.
  EXPECT_EQ(keys_of({std::string_view("\r\0\0", 3)}), (std::vector<int>{13, 0}));
}

TEST(CallerInput, DroppedByteMayComeInALaterRead) {
  EXPECT_EQ(keys_of({"\r", "\n", "x"}), (std::vector<int>{13, 'x'}));
  EXPECT_EQ(keys_of({"\r", std::string_view("\0", 1), "x"}), (std::vector<int>{13, 'x'}));
}

TEST(CallerInput, DelIsBackspaceAndOtherBytesPassUnchanged) {
  EXPECT_EQ(keys_of({"\x7f"}), std::vector<int>{8});
  EXPECT_EQ(keys_of({"ab\x7f\x7f\b"}), (std::vector<int>{'a', 'b', 8, 8, 8}));
  EXPECT_EQ(keys_of({std::string_view("\0H", 2)}), (std::vector<int>{0, 'H'}));
  EXPECT_EQ(keys_of({"\xe3\xfe\x9b\x8f"}), (std::vector<int>{227, 254, 0x9b, 0x8f}));
}

// 255 is the kit's "no key within the time" value: a caller who sends it
// must not count as silent.
TEST(CallerInput, ByteTwoFiftyFiveNeverBecomesAKey) {
  EXPECT_EQ(keys_of({"a\xff\xff",
                     "\xff"
                     "b"}),
            (std::vector<int>{'a', 'b'}));
  EXPECT_EQ(keys_of({"\r", "\xff\n"}), (std::vector<int>{13, 13}));
}

// What terminals send for their keys: xterm's normal and application
// modes with and without modifiers, VT220's editing and function keys
// (F1 to F4 as ESC [ 11 ~ .. 14 ~ on rxvt and friends), SCO's letters,
// the Linux console's F1 to F5. Left, Right, Home, End and Delete are
// editing keys; every other one is a key without a character.
struct KeySequence {
  std::string bytes;
  int key;  // the editing key it stands for, or K
};

const std::vector<KeySequence>& key_sequences() {
  static const std::vector<KeySequence> sequences = {
      // Cursor keys.
      {"\x1b[A", K},
      {"\x1b[B", K},
      {"\x1b[C", kRightKey},
      {"\x1b[D", kLeftKey},
      {"\x1bOA", K},
      {"\x1bOB", K},
      {"\x1bOC", kRightKey},
      {"\x1bOD", kLeftKey},
      {"\x1b[1;5A", K},
      {"\x1b[1;2D", kLeftKey},
      // Home, End, Insert, Delete, PgUp, PgDn.
      {"\x1b[H", kHomeKey},
      {"\x1b[F", kEndKey},
      {"\x1bOH", kHomeKey},
      {"\x1bOF", kEndKey},
      {"\x1b[1~", kHomeKey},
      {"\x1b[4~", kEndKey},
      {"\x1b[7~", kHomeKey},
      {"\x1b[8~", kEndKey},
      {"\x1b[2~", K},
      {"\x1b[3~", kDeleteKey},
      {"\x1b[3;5~", kDeleteKey},
      {"\x1b[5~", kPageUpKey},
      {"\x1b[6~", K},
      // F1 to F12, xterm.
      {"\x1bOP", K},
      {"\x1bOQ", K},
      {"\x1bOR", K},
      {"\x1bOS", K},
      {"\x1b[15~", K},
      {"\x1b[17~", K},
      {"\x1b[18~", K},
      {"\x1b[19~", K},
      {"\x1b[20~", K},
      {"\x1b[21~", K},
      {"\x1b[23~", K},
      {"\x1b[24~", K},
      {"\x1b[1;2P", K},
      {"\x1bO2Q", K},
      {"\x1b[15;5~", K},
      // F1 to F4, VT220 style.
      {"\x1b[11~", K},
      {"\x1b[12~", K},
      {"\x1b[13~", K},
      {"\x1b[14~", K},
      // SCO: F1 to F12, Home, End, PgUp, PgDn, Insert.
      {"\x1b[M", K},
      {"\x1b[N", K},
      {"\x1b[O", K},
      {"\x1b[P", K},
      {"\x1b[Q", K},
      {"\x1b[R", K},
      {"\x1b[S", K},
      {"\x1b[T", K},
      {"\x1b[U", K},
      {"\x1b[V", K},
      {"\x1b[W", K},
      {"\x1b[X", K},
      {"\x1b[I", K},
      {"\x1b[G", K},
      {"\x1b[L", K},
      // Linux console F1 to F5.
      {"\x1b[[A", K},
      {"\x1b[[B", K},
      {"\x1b[[C", K},
      {"\x1b[[D", K},
      {"\x1b[[E", K},
  };
  return sequences;
}

TEST(CallerInput, EveryKeySequenceIsOneKeyWhereverTheReadsCutIt) {
  for (const auto& [seq, key] : key_sequences()) {
    const std::string stream = "a" + seq + "Qb";
    const std::vector<int> want = {'a', key, 'Q', 'b'};
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
      EXPECT_EQ(
          keys_of({std::string_view(stream).substr(0, cut), std::string_view(stream).substr(cut)}),
          want)
          << seq.substr(1) << " cut at " << cut;
    }
    // One byte a read.
    CallerInput input;
    std::deque<uint8_t> keys;
    for (char c : stream) input.feed(std::string_view(&c, 1), &keys);
    EXPECT_EQ(std::vector<int>(keys.begin(), keys.end()), want) << seq.substr(1);
  }
}

TEST(CallerInput, SequencesBesideLineEndsAndNuls) {
  for (const auto& [seq, key] : key_sequences()) {
    const std::string stream =
        seq + std::string("\r\0", 2) + seq + "\r\n" + seq + "\n" + std::string("\0", 1) + seq + "x";
    EXPECT_EQ(keys_of({stream}), (std::vector<int>{key, 13, key, 13, key, 13, 0, key, 'x'}))
        << seq.substr(1);
  }
}

// A telnet line's commands may fall anywhere in a sequence; the filter takes
// them out before the decoder sees the bytes.
TEST(CallerInput, TelnetCommandsInsideASequence) {
  const std::string nop = "\xff\xf1";
  const std::string window("\xff\xfa\x1f\x00\x50\x00\x19\xff\xf0", 9);
  for (const auto& [seq, key] : key_sequences()) {
    for (size_t at = 0; at <= seq.size(); ++at) {
      for (const std::string& command : {nop, window}) {
        const std::string wire =
            seq.substr(0, at) + command + seq.substr(at) + "\r" + std::string("\0", 1) + "q";
        TelnetFilter telnet;
        CallerInput input;
        std::deque<uint8_t> keys;
        std::string data, answer;
        // Cut once more, between the command's bytes.
        const size_t cut = at + 1;
        telnet.feed(wire.substr(0, cut), &data, &answer);
        input.feed(data, &keys);
        data.clear();
        telnet.feed(wire.substr(cut), &data, &answer);
        input.feed(data, &keys);
        EXPECT_EQ(std::vector<int>(keys.begin(), keys.end()), (std::vector<int>{key, 13, 'q'}))
            << seq.substr(1) << " command at " << at;
      }
    }
  }
}

// A UTF-8 terminal may send the one-character C1 forms of CSI and SS3.
TEST(CallerInput, C1IntroducersOfAUtf8Caller) {
  for (const std::vector<std::string>& reads :
       std::vector<std::vector<std::string>>{{"\xc2\x9b"
                                              "A"},
                                             {"\xc2",
                                              "\x9b"
                                              "A"},
                                             {"\xc2\x9b", "15~"},
                                             {"\xc2\x8fP"},
                                             {"\xc2\x8f", "Q"}}) {
    Utf8Input utf8;
    CallerInput input;
    std::deque<uint8_t> keys;
    for (const std::string& r : reads) {
      std::string cp437;
      utf8.feed(r, &cp437);
      input.feed(cp437, &keys);
    }
    input.feed("z", &keys);
    EXPECT_EQ(std::vector<int>(keys.begin(), keys.end()), (std::vector<int>{K, 'z'})) << reads[0];
  }
}

TEST(CallerInput, EscapeThatNothingContinues) {
  struct Case {
    const char* what;
    std::vector<std::string> reads;
    bool pause;  // the kit's pause passes after the reads
    std::vector<int> keys;
  } cases[] = {
      {"alone, then the pause", {"\x1b"}, true, {27}},
      {"alone, no pause yet", {"\x1b"}, false, {}},
      {"before a letter", {"\x1bq"}, false, {27, 'q'}},
      {"before a letter in the next read", {"\x1b", "x"}, false, {27, 'x'}},
      {"before Enter", {"\x1b\r"}, false, {27, 13}},
      {"twice", {"\x1b\x1b"}, true, {27, 27}},
      {"before a sequence", {"\x1b\x1b[A"}, false, {27, K}},
      {"before DEL", {"\x1b\x7f"}, false, {27, 8}},
      {"the pause does not cut a begun sequence", {"\x1b["}, true, {}},
  };
  for (const Case& c : cases) {
    CallerInput input;
    std::deque<uint8_t> keys;
    for (const std::string& r : c.reads) input.feed(r, &keys);
    if (c.pause) input.pause(&keys);
    EXPECT_EQ(std::vector<int>(keys.begin(), keys.end()), c.keys) << c.what;
  }
  // After its pause an ESC is gone: what comes next is typed as it is.
  CallerInput input;
  std::deque<uint8_t> keys;
  input.feed("\x1b", &keys);
  input.pause(&keys);
  input.feed("[A", &keys);
  EXPECT_EQ(std::vector<int>(keys.begin(), keys.end()), (std::vector<int>{27, '[', 'A'}));
}

TEST(CallerInput, ByteThatCannotContinueCutsTheSequence) {
  EXPECT_EQ(keys_of({"\x1b[1\rx"}), (std::vector<int>{K, 13, 'x'}));
  EXPECT_EQ(keys_of({"\x1b[", "\x7f"}), (std::vector<int>{K, 8}));
  EXPECT_EQ(keys_of({"\x1bO\x1b[B"}), (std::vector<int>{K, K}));
  EXPECT_EQ(keys_of({"\x1b[2\x80y"}), (std::vector<int>{K, 0x80, 'y'}));
}

TEST(CallerInput, OverLongSequenceIsDroppedWhole) {
  const std::string longest = "\x1b[" + std::string(29, '1') + "~";  // 32 bytes
  EXPECT_EQ(keys_of({longest + "b"}), (std::vector<int>{K, 'b'}));
  const std::string too_long = "\x1b[" + std::string(30, '1') + "~";
  EXPECT_EQ(keys_of({too_long + "b"}), std::vector<int>{'b'});
  // However long, and cut anywhere, none of it types a thing.
  const std::string flood = "\x1b[" + std::string(500, ';') + "Ab";
  for (size_t cut = 0; cut <= flood.size(); cut += 7) {
    EXPECT_EQ(keys_of({flood.substr(0, cut), flood.substr(cut)}), std::vector<int>{'b'}) << cut;
  }
  // A byte that cannot continue ends the dropping too, and counts itself.
  EXPECT_EQ(keys_of({too_long.substr(0, 33) + "\r"}), std::vector<int>{13});
}

TEST(CallerInput, CursorReportIsKeptForTheKit) {
  CallerInput input;
  std::deque<uint8_t> keys;
  int row = 0, col = 0;
  EXPECT_FALSE(input.take_cursor_report(&row, &col));
  input.feed("\x1b[24;", &keys);
  input.feed("80R", &keys);
  EXPECT_EQ(std::vector<int>(keys.begin(), keys.end()), std::vector<int>{K});
  ASSERT_TRUE(input.take_cursor_report(&row, &col));
  EXPECT_EQ(row, 24);
  EXPECT_EQ(col, 80);
  EXPECT_FALSE(input.take_cursor_report(&row, &col));
  // SCO F6 is ESC [ R: no position in it.
  input.feed("\x1b[R\x1b[5R\x1b[?1;2R", &keys);
  EXPECT_FALSE(input.take_cursor_report(&row, &col));
  // A sequence that is nearly a report leaves the one before as it came.
  input.feed("\x1b[3;2R\x1b[91;5?R\x1b[7;x8R", &keys);
  ASSERT_TRUE(input.take_cursor_report(&row, &col));
  EXPECT_EQ(row, 3);
  EXPECT_EQ(col, 2);
}

}  // namespace
}  // namespace zobek
