// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/web/site_style.h"

#include "shared/colour_code.h"
#include "utility/web/web_text.h"

namespace zobek {
namespace {

// The PC's text colours 0..15 as the VGA showed them.
constexpr const char* kPcColours[16] = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
};

// Readable at 80 columns of text and on a phone; the index's two columns
// become one below 600 px. Light by default, dark when the reader's system
// asks for it. No fonts, images or anything else from outside.
constexpr const char* kStyle = R"(:root {
  color-scheme: light dark;
  --text: #1b1b1b;
  --muted: #5a5a5a;
  --page: #fafaf7;
  --card: #ffffff;
  --rule: #c8c8c0;
  --link: #0b4f9c;
  --accent: #ffffff;
}
@media (prefers-color-scheme: dark) {
  :root {
    --text: #e6e6e6;
    --muted: #a8a8a8;
    --page: #111318;
    --card: #1b1e25;
    --rule: #3a3f4a;
    --link: #8cc4ff;
  }
}
* { box-sizing: border-box; }
html { background: var(--page); color: var(--text); }
body {
  margin: 0 auto;
  padding: 1rem;
  max-width: 86ch;
  font: 1rem/1.45 system-ui, sans-serif;
}
a { color: var(--link); }
header.board { border-bottom: 2px solid var(--rule); margin-bottom: 1rem; }
header.board h1 { margin: 0 0 0.25rem; font-size: 1.6rem; }
header.board p { margin: 0 0 0.5rem; color: var(--muted); }
h2 { font-size: 1.25rem; margin: 0.5rem 0 1rem; }
.accent { border-left: 0.6rem solid var(--accent); padding-left: 0.6rem; }
.accent-box { outline: 1px solid var(--rule); }
ul.categories {
  list-style: none;
  padding: 0;
  margin: 0;
  display: grid;
  grid-template-columns: 1fr 1fr;
  gap: 0.6rem;
}
ul.categories li {
  background: var(--card);
  border: 1px solid var(--rule);
  border-left: 0.6rem solid var(--accent);
  padding: 0.5rem 0.7rem;
}
ul.categories a { font-weight: 600; text-decoration: none; }
ul.categories a:hover { text-decoration: underline; }
.count, .newest, .meta, .stamp { color: var(--muted); font-size: 0.92rem; }
.count, .newest { display: block; }
ul.categories .sep { display: none; }
.total { color: var(--muted); margin: 0 0 0.6rem; }
.crumbs { margin: 0 0 0.6rem; }
nav.pages .numbers a, nav.pages .numbers strong { padding: 0 0.2rem; }
article.ad {
  background: var(--card);
  border: 1px solid var(--rule);
  border-left: 0.6rem solid var(--accent);
  padding: 0.6rem 0.9rem;
  margin: 0 0 0.8rem;
}
article.ad h3 { margin: 0; font-size: 1.1rem; overflow-wrap: anywhere; }
.price { font-weight: 700; color: var(--text); }
.description {
  margin: 0.5rem 0 0;
  font-family: ui-monospace, "DejaVu Sans Mono", monospace;
  white-space: pre-wrap;
  overflow-wrap: anywhere;
}
.contact { margin: 0.4rem 0 0; }
.answer { margin: 0.5rem 0 0; font-weight: 600; }
nav.pages { display: flex; flex-wrap: wrap; justify-content: space-between; gap: 0.4rem; margin: 0.8rem 0; }
.empty { color: var(--muted); font-style: italic; }
.search { margin: 0 0 1rem; }
.search input { font: inherit; width: min(100%, 30ch); }
.search button { font: inherit; }
.search ol.found { padding-left: 1.5rem; }
footer { margin-top: 1.5rem; border-top: 1px solid var(--rule); padding-top: 0.5rem; }
@media (max-width: 600px) {
  body { padding: 0.6rem; }
  ul.categories { grid-template-columns: 1fr; }
}
)";

}  // namespace

// The fixed rules come first, then one generated line for each colour, such as ".pc14 { --accent:
// #ffff55; }". A value set by a class on an element replaces the one it would inherit from :root,
// so a class on the body colours everything inside it and a class on a list item that item alone.
// The accents are the same in the light and the dark scheme, since the dark block does not set
// --accent.
std::string site_style() {
  std::string css = kStyle;
  for (int i = 0; i < 16; ++i) {
    css += ".pc" + std::to_string(i) + " { --accent: " + kPcColours[i] + "; }\n";
  }
  return css;
}

// The length is tested first, so a code with more text after it counts as no colour code, and so
// does an empty text. A negative code means none was found and gives 15.
std::string accent_class(std::string_view colour_code) {
  const int code = colour_code.size() == 4 ? colour_code_at(colour_code, 0) : -1;
  // The low four bits are the foreground and the high four, the background, are dropped: "@X1E" is
  // 0x1E, and 0x1E & 0x0F is 14, so "pc14". The mask also keeps the number within the sixteen
  // classes that site_style writes.
  return "pc" + std::to_string(code < 0 ? 15 : code & 0x0F);
}

}  // namespace zobek
