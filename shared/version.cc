// SPDX-License-Identifier: GPL-2.0-or-later
#include "shared/version.h"

#ifndef ZOBEK_VERSION
#error "ZOBEK_VERSION is set by CMakeLists.txt from project(... VERSION ...)"
#endif

namespace zobek {

const char* zobek_version() { return ZOBEK_VERSION; }

}  // namespace zobek
