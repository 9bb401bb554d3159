// SPDX-License-Identifier: GPL-2.0-or-later
#include "fuzz/key_script.h"

namespace zobek::fuzz {

KeyScript build_key_script(const uint8_t* data, size_t size, const std::string& cut_bytes) {
  KeyScript s;
  size_t i = 0;
  auto next = [&] { return i < size ? data[i++] : uint8_t{0}; };
  auto out = [&](const std::string& bytes) { s.segments.back() += bytes; };
  auto event = [&](KeyEvent::Kind kind, uint8_t byte = 0, std::string sequence = "") {
    s.events.push_back({kind, byte, std::move(sequence)});
  };
  auto final_byte = [&] { return static_cast<char>(0x40 + next() % 63); };
  while (i < size) {
    const uint8_t t = next();
    switch (t) {
      case 0xF0: {
        std::string params;
        for (int n = next() % 8; n > 0; --n)
          params.push_back(static_cast<char>(0x20 + next() % 32));
        char f = final_byte();
        // ESC "[[" opens the console's F-keys, not a sequence ending in "[".
        if (params.empty() && f == '[') f = 'A';
        out("\x1b[" + params + f);
        event(KeyEvent::kSequence, 0, "[" + params + f);
        // Digits, ";", digits and "R" are a cursor-position report too.
        const size_t semicolon = params.find(';');
        auto number = [](const std::string& t) { return t.size() <= 4 && digits(t); };
        if (f == 'R' && semicolon != std::string::npos && number(params.substr(0, semicolon)) &&
            number(params.substr(semicolon + 1))) {
          s.reported = true;
          s.row = std::stoi(params.substr(0, semicolon));
          s.col = std::stoi(params.substr(semicolon + 1));
        }
        break;
      }
      case 0xF1: {
        const std::string sequence = std::string("O") + final_byte();
        out("\x1b" + sequence);
        event(KeyEvent::kSequence, 0, sequence);
        break;
      }
      case 0xF2:
        out(std::string("\x1b[[") + static_cast<char>('A' + next() % 5));
        event(KeyEvent::kSequence);
        break;
      case 0xF3:
        out("\x1bx");
        event(KeyEvent::kEscape);
        event(KeyEvent::kByte, 'x');
        break;
      case 0xF4:
        out("\x1b");
        event(KeyEvent::kEscape);
        s.segments.emplace_back();
        break;
      case 0xF5: {
        const char cut = cut_bytes[next() % cut_bytes.size()];
        out(std::string("\x1b[1;") + cut);
        event(KeyEvent::kSequence);
        event(KeyEvent::kByte, static_cast<uint8_t>(cut));
        break;
      }
      case 0xF6:
        out("\x1b[" + std::string(40, '1') + "~");
        event(KeyEvent::kDropped);
        break;
      case 0xF7: {
        const int row = 1 + next() % 25, col = 1 + next() % 80;
        out("\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "R");
        event(KeyEvent::kSequence);
        s.reported = true;
        s.row = row;
        s.col = col;
        break;
      }
      case 0xF8:
        s.segments.emplace_back();
        break;
      case 27:
        break;  // ESC comes only with its tokens
      default:
        out(std::string(1, static_cast<char>(t)));
        event(KeyEvent::kByte, t);
        break;
    }
  }
  return s;
}

std::string keys_of(const std::deque<uint8_t>& keys) {
  return std::string(keys.begin(), keys.end());
}

}  // namespace zobek::fuzz
