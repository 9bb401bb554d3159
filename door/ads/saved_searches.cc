// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/ads/saved_searches.h"

#include <algorithm>

#include "door/ads/news_layout.h"
#include "door/session/main_screen.h"
#include "door/session/prompt_keys.h"
#include "door/session/session_log.h"
#include "shared/text.h"

namespace zobek {
namespace {

void put(Kit& kit, int x, int y, const std::string& text) {
  kit.goto_xy(x, y);
  kit.display_macros(text);
}

void blank(Kit& kit, const NewsText& t) { put(kit, t.x, t.y, std::string(t.blank_width, ' ')); }

// Data texts go out with display: a "@" of the caller's is not expanded.
void show_data(Kit& kit, int x, int y, const char* colour, const std::string& text, int width) {
  put(kit, x, y, colour);
  std::string shown = text.substr(0, static_cast<size_t>(width));
  shown.resize(static_cast<size_t>(width), ' ');
  kit.display(shown);
}

bool fail_file(DoorSession& s, const FileFailure& failure) {
  s.error_number = DoorError::kCallerFile;
  s.error_detail = failure.text();
  return false;
}

// Stores the change on the caller's record, and keeps the record as stored.
bool change_caller(DoorSession& s, const std::function<bool(CallerRecord&)>& change) {
  FileFailure failure;
  bool changed = false;
  CallerRecord stored;
  const bool ok = update_caller(
      s.data_files(), s.kit.caller_name(),
      [&](CallerRecord& caller) {
        changed = change(caller);
        stored = caller;
        return changed;
      },
      &failure);
  if (!ok) return fail_file(s, failure);
  s.caller = stored;
  return changed;
}

// The five kept searches over the panel; the number of the one to drop, 0
// for none.
int ask_which_to_drop(DoorSession& s) {
  Kit& kit = s.kit;
  blank_right_panel(s, 17, false);
  put(kit, kKeptTitle.x, kKeptTitle.y, kKeptTitle.text);
  const int kept = static_cast<int>(s.caller.searches.size());
  for (int i = 1; i <= kept; ++i) {
    draw_search_line(s, kKeptFirstRow + i - 1, i, s.caller.searches[static_cast<size_t>(i - 1)]);
  }
  put(kit, kDropWhich.x, kDropWhich.y, kDropWhich.text);
  kit.goto_xy(kDropWhichCursorX, kDropWhich.y);
  drop_type_ahead(kit);
  const uint8_t key = wait_for_answer(kit, "12345Q");
  blank_right_panel(s, 17, false);
  if (key >= '1' && key <= '5' && key - '0' <= kept) return key - '0';
  return 0;
}

}  // namespace

void draw_search_line(DoorSession& s, int y, int number, const SavedSearch& search,
                      int64_t new_ads) {
  Kit& kit = s.kit;
  put(kit, kSearchLineX, y, kSearchNumberColour + text_of_number(number));
  show_data(kit, kSearchKeywordX, y, kSearchKeywordColour,
            search.keyword.empty() ? kAnyKeywordStar : search.keyword,
            kSearchCategoryX - kSearchKeywordX - 1);
  const bool all = search.category < 1 || search.category > kCategoryCount;
  show_data(kit, kSearchCategoryX, y, kSearchCategoryColour,
            all ? kAllCategoriesName : s.categories[search.category].name, kSearchCategoryWidth);
  if (new_ads < 0) return;
  std::string count = text_of_number(new_ads);
  count.insert(
      0, static_cast<size_t>(std::max<int>(0, kSearchCountWidth - static_cast<int>(count.size()))),
      ' ');
  put(kit, kSearchCountX, y, (new_ads > 0 ? kSearchCountColour : kSearchNothingNewColour) + count);
}

bool save_search(DoorSession& s, const SavedSearch& search) {
  Kit& kit = s.kit;
  // What another node of the same caller stored meanwhile counts too.
  FileFailure failure;
  if (!read_caller(s.data_files(), kit.caller_name(), &s.caller, &failure)) {
    return fail_file(s, failure);
  }
  const auto& kept = s.caller.searches;
  const bool already = std::find(kept.begin(), kept.end(), search) != kept.end();
  int drop = 0;
  if (!already && kept.size() >= kMaxSavedSearches) {
    drop = ask_which_to_drop(s);
    if (drop == 0) return false;
  }
  SavedSearch dropped;
  bool stored = already;
  if (!already) {
    stored = change_caller(s, [&](CallerRecord& caller) {
      auto& searches = caller.searches;
      if (std::find(searches.begin(), searches.end(), search) != searches.end()) return false;
      if (searches.size() >= kMaxSavedSearches) {
        // The one chosen, as the caller saw it; else, when the list
        // changed meanwhile, nothing.
        const size_t at = static_cast<size_t>(drop - 1);
        if (drop == 0 || at >= searches.size()) return false;
        dropped = searches[at];
        searches.erase(searches.begin() + static_cast<long>(at));
      }
      searches.push_back(search);
      return true;
    });
    if (s.error_number != DoorError::kNone) return false;
    if (drop != 0 && stored) log_search_saved(s, dropped, false);
    if (stored) log_search_saved(s, search, true);
  }
  if (!stored) return false;
  put(kit, kSearchSaved.x, kSearchSaved.y, kSearchSaved.text);
  kit.delay_ms(kSearchSavedMs);
  blank(kit, kSearchSaved);
  return true;
}

void blank_save_offer(DoorSession& s) { blank(s.kit, kSaveOffer); }

bool drop_search(DoorSession& s, int number) {
  if (number < 1 || number > static_cast<int>(s.caller.searches.size())) return false;
  const SavedSearch gone = s.caller.searches[static_cast<size_t>(number - 1)];
  const bool dropped = change_caller(s, [&](CallerRecord& caller) {
    auto& searches = caller.searches;
    const auto at = std::find(searches.begin(), searches.end(), gone);
    if (at == searches.end()) return false;
    searches.erase(at);
    return true;
  });
  if (dropped) log_search_saved(s, gone, false);
  return dropped;
}

}  // namespace zobek
