// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/ads/news_notice.h"

#include <algorithm>
#include <string>

#include "door/ads/caller_news.h"
#include "door/ads/news_layout.h"
#include "door/ads/renewal.h"
#include "door/ads/saved_searches.h"
#include "door/ads/view_ads.h"
#include "door/messages/message_files.h"
#include "door/session/main_screen.h"
#include "door/session/prompt_keys.h"
#include "shared/civil_date.h"
#include "shared/text.h"

namespace zobek {
namespace {

constexpr const char* kMainScreen = "ADM.SCR";
constexpr int kPanelRows = 17;  // rows 3 to 19

void put(Kit& kit, int x, int y, const std::string& text) {
  kit.goto_xy(x, y);
  kit.display_macros(text);
}

bool going_on(const DoorSession& s) {
  return !s.input_timed_out && s.error_number == DoorError::kNone && !s.kit.session_over();
}

std::string when_due(int64_t days_left) {
  if (days_left <= 0) return kDueNow;
  if (days_left == 1) return kDueInOneDay;
  return kDueInDaysHead + text_of_number(days_left) + kDueInDaysTail;
}

// The caller's own messages, also for a janitor, who sees everybody's.
int count_messages(DoorSession& s) {
  int count = 0;
  int32_t position = -1;
  for (;;) {
    MessageRecord message;
    bool found = false;
    FileFailure failure;
    const DoorError e = next_message(s.data_files(), s.kit.caller_name(), false, message, position,
                                     found, &failure);
    if (e != DoorError::kNone) {
      s.error_number = e;
      s.error_detail = failure.text();
      return count;
    }
    if (!found) return count;
    ++count;
    position = message.record_no + 1;
  }
}

void draw_news(DoorSession& s, const CallerNews& news) {
  Kit& kit = s.kit;
  kit.display_file(kMainScreen);
  draw_category_list(s);
  draw_title_rows(s);
  put(kit, kNewsTitle.x, kNewsTitle.y, kNewsTitle.text);
  const auto& searches = s.caller.searches;
  if (!searches.empty()) put(kit, kNewsSearchesHead.x, kNewsSearchesHead.y, kNewsSearchesHead.text);
  for (size_t i = 0; i < searches.size(); ++i) {
    draw_search_line(s, kNewsFirstSearchRow + static_cast<int>(i), static_cast<int>(i) + 1,
                     searches[i], news.new_ads[i]);
  }
  if (!news.due.empty()) put(kit, kNewsDueHead.x, kNewsDueHead.y, kNewsDueHead.text);
  const size_t due_rows = std::min<size_t>(news.due.size(), kNewsDueRows);
  for (size_t i = 0; i < due_rows; ++i) {
    const int y = kNewsFirstDueRow + static_cast<int>(i);
    if (i == 0) put(kit, kSearchLineX, y, kRenewMark);
    put(kit, kDueTitleX, y, kDueTitleColour);
    kit.display(news.due[i].ad.title);
    put(kit, kDueWhenX, y, when_due(news.due[i].days_left));
  }
  if (news.messages > 0) {
    put(kit, kNewsMessages.x, kNewsMessages.y, kNewsMessages.text + text_of_number(news.messages));
  }
  std::string keys;
  if (!searches.empty()) keys += kNewsViewKeys;
  if (!news.due.empty()) keys += kNewsRenewKey;
  if (!searches.empty()) keys += kNewsDropKey;
  keys += kNewsMenuKey;
  put(kit, kNewsPromptX, kNewsPromptY, keys);
}

// The new ads of the search, listed as a view lists them.
void list_new_ads(DoorSession& s, const SavedSearch& search) {
  ViewCriteria criteria;
  criteria.category = search.category;
  criteria.since_date = new_since(search, s.caller.last_visit);
  criteria.keyword = search.keyword;
  blank_right_panel(s, kPanelRows, false);
  s.input_timed_out = false;
  list_ads(s, criteria, /*offer_save=*/false);
}

void renew_first(DoorSession& s, CallerNews& news) {
  DueAd due = news.due.front();
  news.due.erase(news.due.begin());
  if (!renew_ad(s, due.ad)) return;
  put(s.kit, kAdRenewed.x, kAdRenewed.y, std::string(kAdRenewed.blank_width, ' '));
  put(s.kit, kAdRenewed.x, kAdRenewed.y, kAdRenewed.text);
  s.kit.display(due.ad.title);
  s.kit.goto_xy(kNewsCursorX, kNewsPromptY);
  s.kit.delay_ms(kAdRenewedMs);
}

// D: which search to drop, by its number on the notice.
void ask_drop(DoorSession& s, CallerNews& news) {
  Kit& kit = s.kit;
  const int kept = static_cast<int>(s.caller.searches.size());
  // Over the whole row of keys.
  put(kit, kNewsPromptX, kNewsPromptY, std::string(kNewsPromptWidth, ' '));
  put(kit, kDropWhichShown.x, kDropWhichShown.y,
      kDropWhichShown.text + text_of_number(kept) + kDropWhichShownTail);
  kit.goto_xy(kDropWhichCursorX, kDropWhichShown.y);
  drop_type_ahead(kit);
  const uint8_t key = wait_for_answer(kit, "12345Q");
  const int number = key >= '1' && key <= '5' ? key - '0' : 0;
  if (number == 0 || number > kept) return;
  if (drop_search(s, number)) news.new_ads.erase(news.new_ads.begin() + (number - 1));
}

}  // namespace

void show_news(DoorSession& s) {
  Kit& kit = s.kit;
  FileFailure failure;
  if (!read_caller(s.data_files(), kit.caller_name(), &s.caller, &failure)) {
    s.error_number = DoorError::kCallerFile;
    s.error_detail = failure.text();
    return;
  }
  s.caller_read = true;
  CallerNews news;
  const DoorError e = gather_news(s.data_files(), s.categories, kit.caller_name(), s.caller,
                                  kit.wall_time().date, &news, &s.error_category, &failure);
  if (e != DoorError::kNone) {
    s.error_number = e;
    s.error_detail = failure.text();
    return;
  }
  if (!news.worth_telling()) return;
  if (s.messages_waiting) news.messages = count_messages(s);
  while (going_on(s)) {
    draw_news(s, news);
    drop_type_ahead(kit);
    int idle_count = 1;
    kit.goto_xy(kNewsCursorX, kNewsPromptY);
    const KeyWait wait = next_key(kit, idle_count, kPromptWaits);
    if (wait.kind != KeyWait::kKey) return;
    const uint8_t key = upper_case_char(wait.key);
    const int kept = static_cast<int>(s.caller.searches.size());
    if (key >= '1' && key <= '9' && key - '0' <= kept) {
      list_new_ads(s, s.caller.searches[static_cast<size_t>(key - '1')]);
    } else if (key == kRenewKey && !news.due.empty()) {
      renew_first(s, news);
    } else if (key == kDropKey && kept > 0) {
      ask_drop(s, news);
    } else {
      return;
    }
  }
}

bool record_last_visit(DoorSession& s) {
  if (!s.caller_read) return true;
  const std::string today = stored_date(s.kit.wall_time().date);
  FileFailure failure;
  const bool ok = update_caller(
      s.dir, s.kit.caller_name(),
      [&](CallerRecord& caller) {
        caller.last_visit = today;
        return true;
      },
      &failure);
  if (!ok) {
    s.error_number = DoorError::kCallerFile;
    s.error_detail = failure.text();
  }
  return ok;
}

}  // namespace zobek
