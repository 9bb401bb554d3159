// SPDX-License-Identifier: GPL-2.0-or-later
// PCBOARD.SYS as the session record reads it, on any bytes a board (or a
// damaged disk) may leave.
//
// Properties: the record keeps exactly the file's first 144 bytes; the
// door's changes (alarm, page bell, graphics) touch only their own bytes,
// and putting the old values back gives the file's bytes again, so the
// record the door writes back differs from the board's in nothing else;
// every value the kit takes is within its bounds (a name without blanks or
// NULs at its ends and none inside, 1..1440 minutes, a language extension
// that cannot reach outside the door's directory).
#include <cstdint>
#include <string>
#include <string_view>

#include "door/kit/session_record.h"
#include "fuzz/fuzz_check.h"

namespace zobek::fuzz {
namespace {

void check_changes_stay_in_their_bytes(const SessionRecord& read, const std::string& bytes) {
  SessionRecord r = read;
  const std::string alarm = r.caller_alarm(), bell = r.page_bell();
  const bool graphics = r.graphics();
  r.set_caller_alarm(" 0");
  r.set_page_bell(" 0");
  r.set_graphics(!graphics);
  const std::string& changed = r.bytes();
  FUZZ_CHECK(changed.size() == bytes.size(), "a change made the record another length");
  for (size_t i = 0; i < bytes.size(); ++i) {
    const bool own = (i >= 4 && i < 8) || i == 11;
    FUZZ_CHECK(own || changed[i] == bytes[i],
               "byte " + std::to_string(i) + " changed with the alarm, bell or graphics");
  }
  FUZZ_CHECK(r.caller_alarm() == " 0" && r.page_bell() == " 0" && r.graphics() != graphics,
             "the changes do not read back");
  r.set_caller_alarm(alarm);
  r.set_page_bell(bell);
  r.set_graphics(graphics);
  // The graphics flag is written as "Y" or "N": only a file that had one
  // of them there gets its own byte back.
  std::string expected = bytes;
  if (expected.size() > 11 && expected[11] != 'Y') expected[11] = graphics ? 'Y' : 'N';
  FUZZ_CHECK(r.bytes() == expected, "putting the old values back did not give the file's bytes");
}

void check_values(const SessionRecord& r) {
  const std::string name = r.full_name();
  FUZZ_CHECK(name.size() <= 25, "name of " + std::to_string(name.size()));
  FUZZ_CHECK(name.find('\0') == std::string::npos, "a NUL in the name " + shown(name));
  if (!name.empty()) {
    FUZZ_CHECK(name.front() != ' ' && name.back() != ' ', "blanks at the ends of " + shown(name));
  }
  const int minutes = r.minutes_remaining();
  FUZZ_CHECK(minutes >= 1 && minutes <= 1440, "minutes " + std::to_string(minutes));
  FUZZ_CHECK(r.node() >= 0 && r.node() <= 255, "node " + std::to_string(r.node()));
  const std::string language = r.language();
  if (!language.empty()) {
    FUZZ_CHECK(language.size() >= 2 && language.size() <= 4 && language[0] == '.',
               "language " + shown(language));
    for (size_t i = 1; i < language.size(); ++i) {
      const char c = language[i];
      FUZZ_CHECK((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'),
                 "language " + shown(language));
    }
  }
  const std::string event = r.event_time();
  FUZZ_CHECK(event.size() <= 5, "event time " + shown(event));
}

}  // namespace
}  // namespace zobek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zobek;
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  SessionRecord r;
  const bool ok = r.parse(file);
  const std::string kept(file.substr(0, SessionRecord::kMaxSize));
  FUZZ_CHECK(r.bytes() == kept, "the record does not keep the file's first bytes");
  FUZZ_CHECK(ok == (size >= SessionRecord::kNeededSize), "parse of " + std::to_string(size));
  if (!ok) return 0;
  fuzz::check_values(r);
  fuzz::check_changes_stay_in_their_bytes(r, kept);
  return 0;
}
