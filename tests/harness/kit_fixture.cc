// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/harness/kit_fixture.h"

#include <gtest/gtest.h>

namespace zobek::test {

namespace {

// Stops at the end of the field, the value or the record, whichever comes first. The rest of the
// field keeps its blanks: "JOHN DOE" at 84 fills 84 to 91 and leaves 92 to 108 blank.
void put(std::string* bytes, size_t offset, std::string_view v, size_t width) {
  for (size_t i = 0; i < width && i < v.size() && offset + i < bytes->size(); ++i) {
    (*bytes)[offset + i] = v[i];
  }
}

// Low byte first, so 60 is stored as 3C 00. Both bytes must lie inside the string, as nothing here
// checks the offset.
void put_u16(std::string* bytes, size_t offset, int v) {
  (*bytes)[offset] = static_cast<char>(v & 0xFF);
  (*bytes)[offset + 1] = static_cast<char>((v >> 8) & 0xFF);
}

}  // namespace

const char kTestKitConfig[] = "caller = stdio\n";

std::string PcboardSys::bytes() const {
  std::string b(size, ' ');
  put(&b, 0, display, 2);
  put(&b, 4, page_bell, 2);
  put(&b, 6, caller_alarm, 2);
  put(&b, 11, graphics ? "Y" : "N", 1);
  put_u16(&b, 23, user_record_no);
  put(&b, 84, name, 25);
  put_u16(&b, 109, minutes);
  b[111] = 1;
  put(&b, 112, event_time, 5);
  b[117] = event_flag;
  if (size >= 132) put(&b, 128, language, 4);
  return b;
}

KitSession::KitSession() {
  write_kit_config(kTestKitConfig);
  write_pcboard_sys(PcboardSys{});
}

KitSession::~KitSession() {
  if (kit != nullptr) kit->kit_shutdown(false);
}

void KitSession::write_pcboard_sys(const PcboardSys& sys) const {
  system.write("PCBOARD.SYS", sys.bytes());
}

void KitSession::write_kit_config(const std::string& text) const { door.write("zobek.cfg", text); }

std::vector<std::string> KitSession::args(bool local) const {
  std::vector<std::string> a = {door.file("zobek.cfg"), system.path()};
  if (local) a.push_back("LOCAL");
  return a;
}

Kit& KitSession::make_kit(const std::vector<std::string>& a) {
  kit = std::make_unique<Kit>(platform, door.dir(), a);
  return *kit;
}

Kit& KitSession::start(bool local) {
  make_kit(args(local));
  EXPECT_TRUE(kit->kit_startup()) << "the kit did not start";
  kit->detect_ansi();
  return *kit;
}

StartedKit::StartedKit(const std::string& caller_name) {
  PcboardSys sys;
  sys.name = caller_name;
  door.write("zobek.cfg", kTestKitConfig);
  system.write("PCBOARD.SYS", sys.bytes());
  kit = std::make_unique<Kit>(platform, door.dir(),
                              std::vector<std::string>{door.file("zobek.cfg"), system.path()});
  EXPECT_TRUE(kit->kit_startup()) << "the kit did not start";
  kit->detect_ansi();
}

StartedKit::~StartedKit() {
  if (kit != nullptr) kit->kit_shutdown(false);
}

}  // namespace zobek::test
