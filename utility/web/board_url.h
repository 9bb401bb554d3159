// SPDX-License-Identifier: GPL-2.0-or-later
// The address readers use to call the board (--board-url), put into every
// ad's "Answer this ad" link. It goes into an href, so only the schemes a
// board is reached by are taken, and nothing that could end the attribute
// or start script.
#pragma once

#include <string>
#include <string_view>

namespace zobek {

// "" when url is fit for the links; otherwise one line saying what is
// wrong with it.
std::string board_url_problem(std::string_view url);

// The same for an http:// or https:// address (--board-web-url, --base-url).
std::string web_url_problem(std::string_view url);

// "" for a language tag fit for the pages' lang ("en", "de-CH"): letters,
// digits and hyphens, a letter first.
std::string language_tag_problem(std::string_view tag);

}  // namespace zobek
