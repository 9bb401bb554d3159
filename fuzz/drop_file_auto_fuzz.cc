// SPDX-License-Identifier: GPL-2.0-or-later
// The drop-file choice `auto`: the kit started on a system directory taken
// from the input (door_image.h: node/DOOR32.SYS, node/door.sys, ... in any
// spelling, with any bytes), with `drop_file = auto` added to the kit
// configuration.
//
// Property: auto is the explicit choice of the file the rule names (the
// first of DOOR32.SYS, PCBOARD.SYS and DOOR.SYS that is there, PCBOARD.SYS
// when none is): the same start-up result, caller, node, graphics flag and
// messages for the sysop, and the same system directory after close-down.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "door/kit/kit.h"
#include "fuzz/door_image.h"
#include "fuzz/fuzz_check.h"
#include "shared/text.h"

namespace zobek::fuzz {
namespace {

struct Started {
  bool ok = false;
  std::string name;
  int node = 0;
  bool graphics = false;
  std::vector<std::string> diagnostics;
  std::map<std::string, std::string> files;
};

Started start(const DoorImage& image, const std::string& choice) {
  DoorImage with = image;
  with.door["zobek.cfg"].bytes += "\ndrop_file = " + choice + "\n";
  test::MemoryFileSystem fs;
  Started s;
  if (!lay_out(with, &fs)) return s;
  test::FakePlatform platform;
  Kit kit(platform, DoorDir(kDoorRoot, &fs), {"zobek.cfg", kNodeRoot});
  s.ok = kit.kit_startup();
  if (s.ok) {
    s.name = kit.caller_name();
    s.node = kit.node();
    s.graphics = kit.session_record().graphics();
    kit.kit_shutdown(false);
  }
  s.diagnostics = platform.diagnostics;
  for (const auto& [path, bytes] : fs.files()) {
    if (path.rfind(std::string(kNodeRoot) + "/", 0) == 0) s.files[path] = bytes;
  }
  return s;
}

std::string described(const Started& s) {
  std::string out = s.ok ? "started: " + shown(s.name) + " node " + std::to_string(s.node)
                         : std::string("refused");
  for (const std::string& d : s.diagnostics) out += "\n  " + shown(d);
  return out;
}

bool present(const DoorImage& image, std::string_view name) {
  for (const auto& [file, bytes] : image.node) {
    if (same_ignoring_case(file, name)) return true;
  }
  return false;
}

}  // namespace
}  // namespace zobek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zobek::fuzz;
  DoorImage image;
  image.door["zobek.cfg"] = {"caller = stdio\n"};
  apply_sections(std::string_view(reinterpret_cast<const char*>(data), size), &image);
  const char* expected = present(image, "DOOR32.SYS")                                   ? "door32"
                         : !present(image, "PCBOARD.SYS") && present(image, "DOOR.SYS") ? "doorsys"
                                                                                        : "pcboard";
  const Started automatic = start(image, "auto");
  const Started chosen = start(image, expected);
  FUZZ_CHECK(automatic.ok == chosen.ok && automatic.name == chosen.name &&
                 automatic.node == chosen.node && automatic.graphics == chosen.graphics &&
                 automatic.diagnostics == chosen.diagnostics && automatic.files == chosen.files,
             std::string("auto gave ") + described(automatic) + "\n" + expected + " gave " +
                 described(chosen));
  return 0;
}
