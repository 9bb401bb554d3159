// SPDX-License-Identifier: GPL-2.0-or-later
// The list of ads in the main screen's right panel, fifteen at a time, and
// the notices around it. browse_list shows a page of ads and reads the
// caller's answer: an ad's number, C to continue or Q to quit. Viewing ads
// and editing and deleting one's own ads use it.
#pragma once

#include <cstdint>

#include "door/ads/ad_files.h"
#include "door/ads/page_trail.h"
#include "door/session/door_session.h"

namespace zobek {

struct ListAnswer {
  // 'S' (an ad chosen), 'C', 'P' (the page before), 'Q' or kSaveAnswer
  uint8_t key = 'Q';
  int choice = 0;  // with 'S': the ad's number in the page, 1..15
};

// What a list shows besides its ads.
struct ListOptions {
  bool more_categories = false;  // C leads on also without a 16th ad
  bool show_categories = false;  // each entry shows its ad's category
  bool back_offered = false;     // P (also B, - and Page Up) goes back a page
  // The header: the number of the page's first ad among all the list's
  // ads, and how many the pages shown so far hold (0: no header); whether
  // more may follow.
  int first_number = 0;
  int found_so_far = 0;
  bool more_may_follow = false;
  // The row above the prompt offers to save the list's search; its key
  // answers kSaveAnswer.
  bool save_offered = false;
};
inline constexpr uint8_t kSaveAnswer = 'K';

// The options a list's pages so far give: P back, and the header's numbers.
inline ListOptions paged_options(const PageTrail& trail) {
  ListOptions options;
  options.back_offered = trail.can_go_back();
  options.first_number = trail.first_number();
  options.found_so_far = trail.found_so_far();
  options.more_may_follow = !trail.end_seen();
  return options;
}

// Lists up to 15 ads of the page. C is offered when the page holds a 16th
// ad or more categories follow; otherwise it is dimmed and ignored. A
// number is taken as one or two digits; a number outside the list or of an
// ad deleted meanwhile is refused. Six silent waits answer Q; a time-out of
// the second digit answers Q with s.input_timed_out set.
ListAnswer browse_list(DoorSession& s, const AdPage& page, int count, bool more_categories);
// The same with the header, the categories and P as `options` ask.
ListAnswer browse_list(DoorSession& s, const AdPage& page, int count, const ListOptions& options);

// Blanks the header above the list and the P hint below it.
void blank_list_extras(DoorSession& s);

// "SEARCHING!" at 53, 10, and the 16 blanks that take it away.
void show_searching(DoorSession& s);
void blank_searching(DoorSession& s);

// "NO RECORDS FOUND!!" for three seconds, the cursor at 76, 19.
void show_no_records(DoorSession& s);

// The category's number at column 1 of its row, lit in colour 09 or back in
// 0F: a blank before a one-digit number, then a full stop.
void mark_category(DoorSession& s, int category, bool lit);

}  // namespace zobek
