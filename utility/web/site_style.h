// SPDX-License-Identifier: GPL-2.0-or-later
// The site's one stylesheet, and the accent of a category: the foreground
// of its colour code mapped to the sixteen colours of the PC's text screen.
#pragma once

#include <string>
#include <string_view>

namespace zobek {

inline constexpr const char* kStyleFile = "style.css";

// The whole of style.css.
std::string site_style();

// The class that gives an element the accent of the colour code ("pc14"
// for "@X0E"); a text that is no colour code gets the accent of "@X0F".
std::string accent_class(std::string_view colour_code);

}  // namespace zobek
