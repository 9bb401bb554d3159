// SPDX-License-Identifier: GPL-2.0-or-later
// The telnet filter on any bytes a client may send, split at places taken
// from the input (split_input.h).
//
// Properties: the caller's data, the answers and the options in force are
// the same however the bytes are split, down to one byte a read; every
// answer is a whole command (IAC, WILL/WONT/DO/DONT, option), at most one
// for each command received; and the door's
// escaped bytes pass through a fresh filter as they were, with no answer,
// but for the NUL that pads a CR.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/split_input.h"
#include "platform/telnet.h"

namespace zobek::fuzz {
namespace {

struct Filtered {
  std::string data;
  std::string answer;
  TelnetFilter filter;
};

bool same_options(const TelnetFilter& a, const TelnetFilter& b) {
  for (int o = 0; o < 256; ++o) {
    const auto option = static_cast<uint8_t>(o);
    if (a.door_will(option) != b.door_will(option) ||
        a.client_will(option) != b.client_will(option)) {
      return false;
    }
  }
  return true;
}

void check_answers(std::string_view answer) {
  FUZZ_CHECK(answer.size() % 3 == 0, "answer " + shown(answer));
  for (size_t i = 0; i < answer.size(); i += 3) {
    const auto verb = static_cast<uint8_t>(answer[i + 1]);
    FUZZ_CHECK(static_cast<uint8_t>(answer[i]) == kTelnetIac && verb >= 251,
               "answer " + shown(answer));
  }
}

}  // namespace
}  // namespace zobek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zobek;
  using namespace zobek::fuzz;
  const SplitInput in = split_input(data, size);

  Filtered whole;
  whole.filter.feed(in.stream, &whole.data, &whole.answer);
  check_answers(whole.answer);

  Filtered cut;
  for (std::string_view piece : in.pieces) cut.filter.feed(piece, &cut.data, &cut.answer);
  Filtered bytewise;
  for (char c : in.stream) {
    bytewise.filter.feed(std::string_view(&c, 1), &bytewise.data, &bytewise.answer);
  }
  for (const auto& [how, other] :
       {std::pair<const char*, const Filtered*>{"cut", &cut}, {"one byte a read", &bytewise}}) {
    FUZZ_CHECK(other->data == whole.data, std::string(how) + ": data " + shown(other->data) +
                                              " / whole: " + shown(whole.data));
    FUZZ_CHECK(
        other->answer == whole.answer,
        std::string(how) + ": answer " + shown(other->answer) + " / whole: " + shown(whole.answer));
    FUZZ_CHECK(same_options(other->filter, whole.filter), std::string(how) + ": options");
  }
  // One answer at most for each command: the door never sends more than
  // it was sent.
  FUZZ_CHECK(whole.answer.size() <= in.stream.size(), "answers " + shown(whole.answer));

  // What the door sends, escaped, comes through as it was.
  TelnetFilter fresh;
  std::string through, answer;
  fresh.feed(TelnetFilter::escape(in.stream), &through, &answer);
  std::string expected;
  for (size_t i = 0; i < in.stream.size(); ++i) {
    if (in.stream[i] == '\0' && !expected.empty() && expected.back() == '\r' && i > 0 &&
        in.stream[i - 1] == '\r') {
      continue;
    }
    expected.push_back(in.stream[i]);
  }
  FUZZ_CHECK(through == expected && answer.empty(),
             "escaped " + shown(in.stream) + " came through as " + shown(through));
  return 0;
}
