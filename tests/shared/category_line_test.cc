// SPDX-License-Identifier: GPL-2.0-or-later
// One CATEGORY.DAT line taken apart as both programs read it: the door's
// colour and name after the first comma, the utility's day text after the
// three characters.
#include "shared/category_line.h"

#include <gtest/gtest.h>

#include <string>

namespace zobek::test {
namespace {

TEST(CategoryLineTest, Lines) {
  const struct {
    std::string line, days, colour, name;
  } cases[] = {
      {"01 30,@X0EFOR SALE", "30,", "@X0E", "FOR SALE"},
      {"  01   30,  @X0E  FOR SALE   ", "30,", "@X0E", "FOR SALE"},
      {"01 30,@X0EBOOKS, GAMES", "30,", "@X0E", "BOOKS, GAMES"},  // a later comma is the name's
      {"@X0CNO COMMA", "", "@X0C", "NO COMMA"},
      {"01 7 days,@X0AJOBS", "7 days,", "@X0A", "JOBS"},
      {"01,30,@X0BODD", "30,", "30,@", "X0BODD"},  // the door drops through the first comma
      {"01 30,@X0E" + std::string(40, 'N'), "30,", "@X0E", std::string(33, 'N')},
      {"", "", "", ""},
      {"01", "", "01", ""},
  };
  for (const auto& c : cases) {
    const CategoryLine parsed = parse_category_line(c.line);
    EXPECT_EQ(parsed.days_text, c.days) << c.line;
    EXPECT_EQ(parsed.colour, c.colour) << c.line;
    EXPECT_EQ(parsed.name, c.name) << c.line;
  }
}

}  // namespace
}  // namespace zobek::test
