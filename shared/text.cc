// SPDX-License-Identifier: GPL-2.0-or-later
#include "shared/text.h"

#include <string>

namespace zobek {
namespace {

// The blank and the control characters; 128 and above are letters of the
// caller's code page and are kept.
bool is_blank_or_control(char c) { return static_cast<uint8_t>(c) <= 32; }

// Digits of the first 128 characters, accumulated modulo 2^32; the narrower
// forms take the low bits, which is what accumulating in them would give.
uint32_t digits_of_text(std::string_view text) {
  constexpr size_t kScanned = 128;
  uint32_t n = 0;
  for (char c : text.substr(0, kScanned)) {
    if (c >= '0' && c <= '9') n = n * 10u + static_cast<uint32_t>(c - '0');
  }
  return n;
}

}  // namespace

void upper_case(std::string& text) {
  for (char& c : text) c = upper_case_char(c);
}

char upper_case_char(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

uint8_t upper_case_char(uint8_t c) {
  return static_cast<uint8_t>(upper_case_char(static_cast<char>(c)));
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

void trim_left(std::string& text) {
  size_t i = 0;
  while (i < text.size() && is_blank_or_control(text[i])) ++i;
  text.erase(0, i);
}

void trim_right(std::string& text) {
  size_t n = text.size();
  while (n > 0 && is_blank_or_control(text[n - 1])) --n;
  text.resize(n);
}

int32_t number_of_text(std::string_view text) { return static_cast<int32_t>(digits_of_text(text)); }

int16_t number_of_text_s16(std::string_view text) {
  return static_cast<int16_t>(static_cast<uint16_t>(digits_of_text(text)));
}

uint16_t number_of_text_u16(std::string_view text) {
  return static_cast<uint16_t>(digits_of_text(text));
}

std::string text_of_number(int64_t n) {
  // Built by hand so that INT64_MIN needs no special case: the digits are
  // taken from the negative value, where every int64_t fits.
  char digits[24];
  size_t len = 0;
  int64_t v = n < 0 ? n : -n;
  do {
    digits[len++] = static_cast<char>('0' - v % 10);
    v /= 10;
  } while (v != 0);
  std::string text;
  if (n < 0) text.push_back('-');
  while (len > 0) text.push_back(digits[--len]);
  return text;
}

std::string two_digits(int n) {
  if (n >= 0 && n <= 9) return "0" + text_of_number(n);
  return text_of_number(n);
}

std::string zero_padded(int64_t n, int width) {
  // The magnitude as unsigned, so that the lowest int64_t has one too.
  const uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  std::string digits = std::to_string(magnitude);
  const int room = width - (n < 0 ? 1 : 0);
  if (static_cast<int>(digits.size()) < room) {
    digits.insert(0, static_cast<size_t>(room) - digits.size(), '0');
  }
  return n < 0 ? "-" + digits : digits;
}

std::string hex_digits(uint64_t v, int width) {
  std::string digits;
  do {
    digits.insert(digits.begin(), "0123456789abcdef"[v % 16]);
    v /= 16;
  } while (v != 0);
  if (static_cast<int>(digits.size()) < width) {
    digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
  }
  return digits;
}

}  // namespace zobek
