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

}  // namespace zobek
