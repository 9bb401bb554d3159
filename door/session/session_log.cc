// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/session/session_log.h"

#include "shared/text.h"
#include "shared/caller_name.h"

namespace zobek {

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

std::string category_for_log(const DoorSession& s, int category) {
  const std::string number = two_digits(category);
  // Tested before the lookup because the table's operator[] does not check its index; category 21
  // gives its number alone.
  if (category < 1 || category > kCategoryCount) return number;
  return number + " " + quoted(s.categories[category].name);
}

void log_ad_stored(DoorSession& s, const AdRecord& ad, bool placed) {
  s.log->event(std::string(placed ? "ad placed in " : "ad edited in ") +
               category_for_log(s, ad.category) + ": " + quoted(ad.title));
}

void log_ad_deleted(DoorSession& s, const AdRecord& ad) {
  const std::string where = category_for_log(s, ad.category) + ": " + quoted(ad.title);
  if (!same_caller(ad.seller, s.kit.caller_name())) {
    s.log->event("janitor deleted the ad of " + quoted(ad.seller) + " in " + where);
  } else {
    s.log->event("ad deleted in " + where);
  }
}

void log_message_stored(DoorSession& s, const MessageRecord& m, MessageEvent kind) {
  s.log->event(
      std::string(kind == MessageEvent::kLeft ? "message left for " : "message answered to ") +
      quoted(m.recipient) + " about " + quoted(m.title));
}

void log_message_read(DoorSession& s, const MessageRecord& m, bool kept) {
  if (kept && !s.janitor_mode) {
    s.log->event("message kept unread from " + quoted(m.sender) + " about " + quoted(m.title));
  } else if (s.janitor_mode) {
    s.log->event("janitor shown the message from " + quoted(m.sender) + " to " +
                 quoted(m.recipient) + " about " + quoted(m.title) + " (left unread)");
  } else {
    s.log->event("message read from " + quoted(m.sender) + " about " + quoted(m.title));
  }
}

void log_ad_renewed(DoorSession& s, const AdRecord& ad, const std::string& old_date) {
  s.log->event("ad renewed in " + category_for_log(s, ad.category) + ": " + quoted(ad.title) +
               " (dated " + ad.date + ", was " + old_date + ")");
}

void log_search_saved(DoorSession& s, const SavedSearch& search, bool saved) {
  std::string text = saved ? "search saved: " : "search dropped: ";
  text += search.keyword.empty() ? std::string("any ad") : "keyword " + quoted(search.keyword);
  text += search.category == 0 ? std::string(" in all categories")
                               : " in " + category_for_log(s, search.category);
  if (!search.since_date.empty()) text += ", since " + search.since_date;
  s.log->event(text);
}

}  // namespace zobek
