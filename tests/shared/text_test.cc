// SPDX-License-Identifier: GPL-2.0-or-later
#include "shared/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "shared/civil_date.h"

namespace zobek {
namespace {

TEST(UpperCase, ChangesOnlyLowerCaseAsciiLetters) {
  std::string text = "abz AZ09 @[`{ \xe4\xe9\xff";
  upper_case(text);
  EXPECT_EQ(text, "ABZ AZ09 @[`{ \xe4\xe9\xff");
  EXPECT_EQ(upper_case_char('q'), 'Q');
  EXPECT_EQ(upper_case_char('{'), '{');
  // Compared as 228; a signed 8-bit result would be -28 and fail.
  EXPECT_EQ(upper_case_char(static_cast<uint8_t>(0xE4)), 0xE4);
  EXPECT_EQ(upper_case_char(static_cast<uint8_t>('m')), 'M');
}

// The lengths 8, 3 and 6 are given because a string built from a bare literal ends at its first
// zero byte. The \xff stands apart from the a, which the hex escape would otherwise take as a
// digit.
TEST(Trim, RemovesCodesUpToBlankAndKeepsHighCharacters) {
  struct Case {
    std::string in, left, right;
  } cases[] = {
      {"  ab  ", "ab  ", "  ab"},
      {std::string("\0\t\r\n x\x1f ", 8), std::string("x\x1f ", 3), std::string("\0\t\r\n x", 6)},
      {"\xff"
       "a\xa0",
       "\xff"
       "a\xa0",
       "\xff"
       "a\xa0"},
      {"   ", "", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    std::string left = c.in, right = c.in;
    trim_left(left);
    trim_right(right);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(right, c.right);
  }
}

// Digits are joined and all else skipped, the minus sign included. After 127 letters, the 1 of
// "12" is character 128 and counts; the 2 is character 129 and does not.
TEST(NumberOfText, TakesTheDigitsOfTheFirst128Characters) {
  struct Case {
    std::string text;
    int32_t n32;
    // The narrow forms keep the low 16 bits: 32768 turns into -32768 here but stays 32768 in u16.
    int16_t s16;
    uint16_t u16;
  } cases[] = {
      {"12a3", 123, 123, 123},
      {"-5", 5, 5, 5},
      {"no digits", 0, 0, 0},
      {"", 0, 0, 0},
      {" 30,@X0E", 300, 300, 300},  // every digit counts, also after the comma
      {std::string(127, 'x') + "12", 1, 1, 1},
      {"32767", 32767, 32767, 32767},
      {"32768", 32768, -32768, 32768},
      {"65535", 65535, -1, 65535},
      {"65536", 65536, 0, 0},
      {"2147483647", 2147483647, -1, 65535},
      {"2147483648", INT32_MIN, 0, 0},
      {"4294967297", 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(number_of_text(c.text), c.n32);
    EXPECT_EQ(number_of_text_s16(c.text), c.s16);
    EXPECT_EQ(number_of_text_u16(c.text), c.u16);
  }
}

TEST(TextOfNumber, DecimalWithoutPadding) {
  EXPECT_EQ(text_of_number(0), "0");
  EXPECT_EQ(text_of_number(7), "7");
  EXPECT_EQ(text_of_number(-5), "-5");
  EXPECT_EQ(text_of_number(1999), "1999");
  EXPECT_EQ(text_of_number(99999999), "99999999");
  EXPECT_EQ(text_of_number(-9999999), "-9999999");
  // Longer values are given whole rather than cut to another number.
  EXPECT_EQ(text_of_number(123456789), "123456789");
  // Its magnitude does not fit in int64_t, so plain negation would overflow.
  EXPECT_EQ(text_of_number(INT64_MIN), "-9223372036854775808");
}

TEST(TwoDigits, LeadingZeroBelowTen) {
  EXPECT_EQ(two_digits(0), "00");
  EXPECT_EQ(two_digits(7), "07");
  EXPECT_EQ(two_digits(12), "12");
  EXPECT_EQ(two_digits(100), "100");
}

// What the web pages' names and dates and the network's packet names are
// made of: printf's %0Nd and %0Nx, without printf.
TEST(ZeroPadded, LeadingZerosUpToTheWidthNeverCut) {
  EXPECT_EQ(zero_padded(7, 2), "07");
  EXPECT_EQ(zero_padded(2026, 4), "2026");
  EXPECT_EQ(zero_padded(12345, 2), "12345");
  EXPECT_EQ(zero_padded(0, 3), "000");
  // The sign counts towards the width, so -5 in 3 places gets one zero.
  EXPECT_EQ(zero_padded(-5, 3), "-05");
  EXPECT_EQ(zero_padded(INT64_MIN, 1), "-9223372036854775808");
  EXPECT_EQ(hex_digits(255, 4), "00ff");
  EXPECT_EQ(hex_digits(0, 2), "00");
  EXPECT_EQ(hex_digits(0xabcdef, 2), "abcdef");
  EXPECT_EQ(hex_digits(UINT64_MAX, 12), "ffffffffffffffff");
}

TEST(CivilDate, StoredDateIsEightDigits) {
  EXPECT_EQ(stored_date({1999, 3, 7}), "19990307");
  EXPECT_EQ(stored_date({2024, 12, 31}), "20241231");
}

TEST(CivilDate, LeapYearsAreGregorian) {
  EXPECT_TRUE(is_leap_year(2000));
  EXPECT_TRUE(is_leap_year(2024));
  // 1900 divides by 100 but not by 400, unlike 2000.
  EXPECT_FALSE(is_leap_year(1900));
  EXPECT_FALSE(is_leap_year(2023));
}

}  // namespace
}  // namespace zobek
