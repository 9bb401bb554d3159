// SPDX-License-Identifier: GPL-2.0-or-later
// The pages of a list shown so far, each kept by where its search started
// (the category and the record), so that P goes back to the page before by
// reading that one page again and nothing more; and the count of the ads
// the pages shown hold, for the list's header.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zobek {

struct PageStart {
  int16_t category = 1;
  int32_t position = -1;  // the record the page's search starts at; -1: the file's start
  int listed_before = 0;  // the ads of the pages before it
};

class PageTrail {
 public:
  explicit PageTrail(PageStart first) : starts_{first} {}

  const PageStart& current() const { return starts_.back(); }
  bool can_go_back() const { return starts_.size() > 1; }
  // The next page, behind the current one that lists `listed` ads.
  void forward(PageStart next, int listed) {
    next.listed_before = current().listed_before + listed;
    starts_.push_back(next);
  }
  void back() {
    if (can_go_back()) starts_.pop_back();
  }

  // The number of the current page's first ad among all the list's ads.
  int first_number() const { return current().listed_before + 1; }
  // The current page lists `listed` ads; `last`: no page follows it.
  void saw(int listed, bool last) {
    found_ = std::max(found_, first_number() - 1 + listed);
    end_seen_ = end_seen_ || last;
  }
  int found_so_far() const { return found_; }
  // Whether the list's last page has been shown: found_so_far is all.
  bool end_seen() const { return end_seen_; }

 private:
  std::vector<PageStart> starts_;
  int found_ = 0;
  bool end_seen_ = false;
};

}  // namespace zobek
