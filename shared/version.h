// SPDX-License-Identifier: GPL-2.0-or-later
// The version of ZOBEK: one number for the door, the utility and the
// package, set once in CMakeLists.txt's project() and compiled into
// version.cc alone, so that a new number rebuilds one file.
#pragma once

namespace zobek {

// "1.0.0".
const char* zobek_version();

}  // namespace zobek
