// SPDX-License-Identifier: GPL-2.0-or-later
// A door session on a started kit for the tests of the door's screens and
// editors: the scripted caller types, the code under test runs, and the test
// reads the local screen (which follows every byte at once, flushed or not)
// and the fake clock.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "door/session/door_session.h"
#include "door/session/field_input.h"
#include "shared/door_dir.h"
#include "tests/harness/kit_fixture.h"
#include "tests/harness/screen_assert.h"

namespace zobek::test {

struct CursorAt {
  int x = 0;
  int y = 0;
  bool operator==(const CursorAt&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const CursorAt& c) {
  return os << c.x << "," << c.y;
}

class SessionTest : public ::testing::Test {
 protected:
  Kit& kit() { return *started.kit; }
  ScriptedLine& caller() { return started.caller(); }
  const VirtualScreen& screen() { return started.kit->screen(); }
  int64_t now_ms() { return started.platform.clock.now_ms(); }

  // A field as the screens draw it: the text, then white dots up to the
  // width, and the cursor just behind the text.
  void draw_field(int x, int y, const std::string& text, int width) {
    kit().goto_xy(x, y);
    kit().display_macros("@X0E");
    kit().display(text);
    kit().display_macros("@X0F" + std::string(static_cast<size_t>(width) - text.size(), '.'));
    kit().goto_xy(x + static_cast<int>(text.size()), y);
  }

  // What field_input left behind.
  struct Edited {
    std::string text;
    std::string carry;
    bool backed_out = false;
  };
  // Runs field_input on a field that holds `text` at the start.
  Edited edit(const FieldOptions& options, const std::string& text = "") {
    Edited e{text, "", false};
    FieldResult result = field_input(s, e.text, options);
    e.carry = std::move(result.carry);
    e.backed_out = result.end == FieldEnd::kBackedOut;
    return e;
  }
  static FieldOptions width(int n) {
    FieldOptions options;
    options.max_length = n;
    return options;
  }

  // Where the cursor stands when the program next reads the line.
  void record_cursor(CursorAt* at) {
    caller().then([this, at] { *at = {kit().local_where_x(), kit().local_where_y()}; });
  }

  StartedKit started;
  DoorDir dir{started.door.dir()};
  DoorSession s{*started.kit, dir};
};

}  // namespace zobek::test
