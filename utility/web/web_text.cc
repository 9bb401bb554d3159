// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/web/web_text.h"

#include <array>

#include "platform/cp437.h"
#include "shared/colour_code.h"

namespace zobek {
namespace {

// What each byte becomes: nothing (dropped), itself, or up to six bytes of
// UTF-8 or a character reference.
struct ByteTable {
  struct Entry {
    uint8_t length = 0;
    char text[7] = {};
  };
  std::array<Entry, 256> entry;
  std::array<bool, 256> plain{};  // passes as it is
  ByteTable() {
    for (int b = 32; b < 256; ++b) {
      if (b == 127) continue;
      set(b, cp437_to_utf8(static_cast<uint8_t>(b)));
      plain[static_cast<size_t>(b)] = b < 127;
    }
    set('<', "&lt;");
    set('>', "&gt;");
    set('&', "&amp;");
    set('"', "&quot;");
    set('\'', "&#39;");
    for (char c : {'<', '>', '&', '"', '\'', '@'}) plain[static_cast<uint8_t>(c)] = false;
  }
  void set(int b, const std::string& text) {
    Entry& e = entry[static_cast<size_t>(b)];
    e.length = static_cast<uint8_t>(text.size());
    text.copy(e.text, text.size());
  }
};

const ByteTable& table() {
  static const ByteTable* const instance = new ByteTable();
  return *instance;
}

}  // namespace

void append_web_text(std::string* out, std::string_view bytes) {
  const ByteTable& t = table();
  size_t i = 0;
  while (i < bytes.size()) {
    // Most of an ad is plain ASCII: copy it in runs.
    size_t run = i;
    while (run < bytes.size() && t.plain[static_cast<uint8_t>(bytes[run])]) ++run;
    out->append(bytes.data() + i, run - i);
    if (run == bytes.size()) break;
    i = run;
    if (bytes[i] == '@' && colour_code_at(bytes, i) >= 0) {
      i += 4;
      continue;
    }
    const ByteTable::Entry& e = t.entry[static_cast<uint8_t>(bytes[i])];
    out->append(e.text, e.length);
    ++i;
  }
}

std::string web_text(std::string_view bytes) {
  std::string out;
  append_web_text(&out, bytes);
  return out;
}

std::string unmarked_text(std::string_view bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<uint8_t>(bytes[i]);
    if (bytes[i] == '@' && colour_code_at(bytes, i) >= 0) {
      i += 3;
    } else if (b >= 128) {
      out += cp437_to_utf8(b);
    } else if (b >= 32 && b != 127) {
      out += bytes[i];
    }
  }
  return out;
}

std::string escape_utf8(std::string_view text) {
  // Below 128 the table's entries are the same for UTF-8 as for CP437;
  // the bytes above are UTF-8 already and pass as they are.
  const ByteTable& t = table();
  std::string out;
  for (char c : text) {
    const auto b = static_cast<uint8_t>(c);
    if (b >= 128) {
      out += c;
    } else {
      out.append(t.entry[b].text, t.entry[b].length);
    }
  }
  return out;
}

}  // namespace zobek
