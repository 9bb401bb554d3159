// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/harness/door_fixture.h"

#include "door/frame/run_door.h"
#include "tests/harness/kit_fixture.h"

namespace zobek::test {

namespace {

// A screen file that clears the screen and shows its own name at column 1
// of row 25, so a test can tell which one the caller was shown last.
std::string screen_file(std::string_view name, std::string_view body = "") {
  return "\x1b[2J" + std::string(body) + "\x1b[25;1H" + std::string(name) + "\x1b[1;1H";
}

// The background of the main screen: the category numbers at column 1.
std::string main_screen_body() {
  std::string body;
  for (int i = 1; i <= 20; ++i) {
    body += "\x1b[" + std::to_string(i) + ";1H" + (i < 10 ? "0" : "") + std::to_string(i);
  }
  return body;
}

}  // namespace

VirtualScreen screen_before_last_clear(std::string_view sent) {
  VirtualScreen screen;
  const size_t clear = sent.rfind("\x1b[2J");
  screen.feed(sent.substr(0, clear == std::string_view::npos ? sent.size() : clear));
  return screen;
}

namespace {

std::vector<std::string> category_lines(const std::string& days) {
  std::vector<std::string> categories;
  for (int i = 1; i <= 20; ++i) {
    categories.push_back((i < 10 ? "0" : "") + std::to_string(i) + " " + days + ",@X0ECATEGORY " +
                         std::to_string(i));
  }
  return categories;
}

}  // namespace

void DoorRun::keep_ads_for_ever() { door.write_lines("CATEGORY.DAT", category_lines("0")); }

DoorRun::DoorRun() {
  door.write_lines("ZOBEK.CNF", {"ZOBEK classified ads", "TEST BOARD", "", "30"});
  door.write_lines("CATEGORY.DAT", category_lines("30"));
  door.write("PEOPLE.FIL", "");
  door.write("ADM.SCR", screen_file("ADM.SCR", main_screen_body()));
  for (const char* name : {"INST.SCR", "ADCRD.SCR", "ADCRDV.SCR", "ADCRDM.SCR", "ADCRDVM.SCR"}) {
    door.write(name, screen_file(name));
  }
  door.write("zobek.cfg", kTestKitConfig);
  write_pcboard_sys("JOHN DOE");
}

void DoorRun::write_pcboard_sys(const std::string& name, bool graphics, int minutes) {
  PcboardSys sys;
  sys.name = name;
  sys.graphics = graphics;
  sys.minutes = minutes;
  system.write("PCBOARD.SYS", sys.bytes());
}

std::vector<std::string> DoorRun::args(bool local) const {
  std::vector<std::string> a{door_in_use_->file("zobek.cfg"), system.path()};
  if (local) a.push_back("LOCAL");
  return a;
}

int DoorRun::run(bool local) {
  return run_door(platform, DoorDir(door_in_use_->path(), fs), args(local));
}

VirtualScreen DoorRun::closing_screen() const {
  return screen_before_last_clear(platform.caller.sent);
}

}  // namespace zobek::test
