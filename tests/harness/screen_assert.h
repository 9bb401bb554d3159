// SPDX-License-Identifier: GPL-2.0-or-later
// Reading the caller's screen in tests: texts and colours at a place, with
// failure messages that show the whole screen.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/virtual_screen.h"

namespace zobek::test {

// Passes when the n = text.size() cells from (x, y) hold text and, unless
// colour is empty, every non-blank one of them has that "@X" colour.
::testing::AssertionResult ScreenShows(const VirtualScreen& screen, int x, int y,
                                       const std::string& text, const std::string& colour = "");

}  // namespace zobek::test

#define EXPECT_SCREEN(screen, x, y, text, ...) \
  EXPECT_TRUE(::zobek::test::ScreenShows((screen), (x), (y), (text), ##__VA_ARGS__))
