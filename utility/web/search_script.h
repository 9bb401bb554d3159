// SPDX-License-Identifier: GPL-2.0-or-later
// search.js, the site's one script: it turns the index page's link to the
// categories into a search box and searches the index of search_index.h
// in the browser, loading only the word files of the query's words and
// the ad lines of the results it shows. The first results show as soon
// as the parts read decide them; the count follows. It builds every
// element itself and puts the index's text in as text, never as markup,
// so the pages' Content-Security-Policy allows it alone (script-src
// 'self'). A query in the address (index.html?q=word) is searched at
// once, so a search can be linked to.
#pragma once

#include <string>

namespace zobek {

inline constexpr const char* kSearchScriptFile = "search.js";

std::string search_script();

}  // namespace zobek
