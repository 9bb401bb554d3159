// SPDX-License-Identifier: GPL-2.0-or-later
#include "shared/date_format.h"

#include "shared/text.h"

namespace zobek {

namespace {

constexpr DateField kMdyField{{DateField::kMonth, DateField::kDay, DateField::kYear},
                              {0, 3, 6},
                              {2, 2, 4},
                              "../../....",
                              "MM/DD/YYYY"};
constexpr DateField kDmyField{{DateField::kDay, DateField::kMonth, DateField::kYear},
                              {0, 3, 6},
                              {2, 2, 4},
                              "../../....",
                              "DD/MM/YYYY"};
constexpr DateField kYmdField{{DateField::kYear, DateField::kMonth, DateField::kDay},
                              {0, 5, 8},
                              {4, 2, 2},
                              "....-..-..",
                              "YYYY-MM-DD"};

bool eight_digits(std::string_view text) {
  if (text.size() != 8) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

bool parse_date_format(std::string_view word, DateFormat* format) {
  for (DateFormat f : {DateFormat::kMdy, DateFormat::kDmy, DateFormat::kYmd}) {
    if (same_ignoring_case(word, date_format_word(f))) {
      *format = f;
      return true;
    }
  }
  return false;
}

const char* date_format_word(DateFormat format) {
  switch (format) {
    case DateFormat::kDmy:
      return "dmy";
    case DateFormat::kYmd:
      return "ymd";
    case DateFormat::kMdy:
      break;
  }
  return "mdy";
}

std::string format_date(std::string_view stored, DateFormat format) {
  if (!eight_digits(stored)) return std::string(stored);
  const std::string year(stored.substr(0, 4));
  const std::string month(stored.substr(4, 2));
  const std::string day(stored.substr(6, 2));
  switch (format) {
    case DateFormat::kDmy:
      return day + "/" + month + "/" + year;
    case DateFormat::kYmd:
      return year + "-" + month + "-" + day;
    case DateFormat::kMdy:
      break;
  }
  return month + "/" + day + "/" + year;
}

const DateField& date_field(DateFormat format) {
  switch (format) {
    case DateFormat::kDmy:
      return kDmyField;
    case DateFormat::kYmd:
      return kYmdField;
    case DateFormat::kMdy:
      break;
  }
  return kMdyField;
}

}  // namespace zobek
