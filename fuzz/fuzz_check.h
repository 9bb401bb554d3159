// SPDX-License-Identifier: GPL-2.0-or-later
// What a fuzz target does when a property it states does not hold: it says
// which one and with what, then aborts, so that libFuzzer keeps the input
// as a crash and the replay of the corpus fails. Beside it, the few text
// helpers the targets build their messages, variants and models with.
#pragma once

#include <string>
#include <string_view>

namespace zobek::fuzz {

// The bytes with every byte outside printable ASCII as \xNN, for messages.
std::string shown(std::string_view bytes);

// The text with every `from` (not empty) in it made `to`.
std::string replaced(std::string_view text, std::string_view from, std::string_view to);

// The text with a..z made A..Z (as shared/text.h's upper_case does).
std::string upper(std::string_view text);

// Whether the text is one or more of 0..9 and nothing else.
bool digits(std::string_view text);

[[noreturn]] void fail(const char* file, int line, const char* condition, const std::string& what);

}  // namespace zobek::fuzz

// FUZZ_CHECK(cond, what): what is built only when cond fails.
#define FUZZ_CHECK(cond, what)                                           \
  do {                                                                   \
    if (!(cond)) ::zobek::fuzz::fail(__FILE__, __LINE__, #cond, (what)); \
  } while (0)
