#include "utility/web/web_text.h"

#include <array>

#include "platform/cp437.h"

namespace zobek {
namespace {

// What each byte becomes; empty for the bytes that are dropped.
struct ByteTable {
  std::array<std::string, 256> text;
  ByteTable() {
    for (int b = 32; b < 256; ++b) {
      if (b == 127) continue;
      text[static_cast<size_t>(b)] = cp437_to_utf8(static_cast<uint8_t>(b));
    }
    text['<'] = "&lt;";
    text['>'] = "&gt;";
    text['&'] = "&amp;";
    text['"'] = "&quot;";
    text['\''] = "&#39;";
  }
};

const ByteTable& table() {
  static const ByteTable* const instance = new ByteTable();
  return *instance;
}

bool upper_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

bool colour_code_at(std::string_view bytes, size_t i) {
  return i + 3 < bytes.size() && bytes[i] == '@' && bytes[i + 1] == 'X' &&
         upper_hex(bytes[i + 2]) && upper_hex(bytes[i + 3]);
}

}  // namespace

void append_web_text(std::string* out, std::string_view bytes) {
  const ByteTable& t = table();
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '@' && colour_code_at(bytes, i)) {
      i += 3;
      continue;
    }
    *out += t.text[static_cast<uint8_t>(bytes[i])];
  }
}

std::string web_text(std::string_view bytes) {
  std::string out;
  append_web_text(&out, bytes);
  return out;
}

std::string escape_utf8(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        if (static_cast<unsigned char>(c) >= 32 && c != 127) out += c;
    }
  }
  return out;
}

}  // namespace zobek
