// SPDX-License-Identifier: GPL-2.0-or-later
// A whole door session in one test: a temporary door directory with small
// working files, a system directory with PCBOARD.SYS, the fake platform and
// its scripted caller. A test changes the files it cares about, scripts the
// caller, calls run() and then reads the caller's screen and the files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/harness/fake_platform.h"
#include "tests/harness/temp_dir.h"

namespace zobek::test {

class DoorRun {
 public:
  // Door directory: ZOBEK.CNF (4 lines, board "TEST BOARD", expiry 30),
  // CATEGORY.DAT with twenty named categories ("CATEGORY 1" .. in @X0E
  // unless a test rewrites it), an empty PEOPLE.FIL, the six screen files
  // (small, each with a recognisable first line), kit configuration
  // "zobek.cfg". System directory: PCBOARD.SYS for caller "JOHN DOE" with
  // ANSI graphics, 60 minutes left, display/alarm/bell on.
  //
  // Each screen file clears the screen and shows its own name ("ADM.SCR",
  // "ADCRD.SCR", ...) at column 1 of row 25; ADM.SCR also shows the
  // category numbers "01" .. "20" at column 1 of rows 1 .. 20. There is no
  // DELTRK.DAT, MESS.DAT or MESSNAME.DAT until a test writes one.
  DoorRun();

  TempDir door;
  TempDir system;
  FakePlatform platform;
  // What the door reaches its files through (the kit's own files too): a
  // test may put a FaultyFileSystem here.
  FileSystem* fs = &posix_file_system();
  ScriptedLine& caller() { return platform.caller; }

  // Rewrites CATEGORY.DAT with the same twenty names and no day limit, so
  // that no ad of the caller's is about to expire, however old: a test of
  // another feature with old ads of his gets no log-on notice.
  void keep_ads_for_ever();

  // Rewrites PCBOARD.SYS with another name / graphics flag / minutes
  // (PcboardSys of kit_fixture.h writes any other field).
  void write_pcboard_sys(const std::string& name, bool graphics = true, int minutes = 60);
  // Runs the door in another door directory (laid out by another DoorRun,
  // which must outlive this one) instead of `door`: the nodes of a board
  // share one.
  void use_door(const TempDir& shared) { door_in_use_ = &shared; }
  const TempDir& door_in_use() const { return *door_in_use_; }

  // The command line: {zobek.cfg of the door in use, system.path()} plus
  // "LOCAL".
  std::vector<std::string> args(bool local = false) const;
  // Runs the door to its end; returns its exit code.
  int run(bool local = false);

  // The caller's screen just before the door's last clear-screen: the
  // goodbye line or the error screen of a finished run.
  VirtualScreen closing_screen() const;

 private:
  const TempDir* door_in_use_ = &door;
};

// The screen that the bytes up to (not including) the last ESC[2J in them
// draw on a fresh screen.
VirtualScreen screen_before_last_clear(std::string_view sent);

}  // namespace zobek::test
