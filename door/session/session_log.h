// SPDX-License-Identifier: GPL-2.0-or-later
// The texts the door's features give the sysop's log, in one place so that
// every kind of line is found by one grep: an ad placed, edited or deleted
// (by its seller or by a janitor), a message left, answered or read. They
// name the category, the ad's title and the other caller, never a
// message's text; the log itself (shared/file_event_log.h) adds the time,
// the node and the caller, and drops every control byte.
#pragma once

#include <string>

#include "door/session/door_session.h"
#include "shared/records.h"

namespace zobek {

// `03 "FOR SALE"`: the category's number and name.
std::string category_for_log(const DoorSession& s, int category);

// "ad placed in 03 "FOR SALE": "Oak table"", and the same for edited and
// deleted; a janitor's deletion of another seller's ad names the seller.
void log_ad_stored(DoorSession& s, const AdRecord& ad, bool placed);
void log_ad_deleted(DoorSession& s, const AdRecord& ad);

enum class MessageEvent { kLeft, kAnswered };
// A message stored: left for an ad's seller, or a reply to its sender.
void log_message_stored(DoorSession& s, const MessageRecord& m, MessageEvent kind);
// A message its recipient has done with (marked read) or kept for his next
// visit, or one shown to a janitor (left unread).
void log_message_read(DoorSession& s, const MessageRecord& m, bool kept = false);

// An ad kept from expiring: "ad renewed in 03 "FOR SALE": "Oak table"
// (dated 20270101, was 20261205)".
void log_ad_renewed(DoorSession& s, const AdRecord& ad, const std::string& old_date);

// A saved search kept or dropped: "search saved: keyword "BIKE" in all
// categories, since 20270101".
void log_search_saved(DoorSession& s, const SavedSearch& search, bool saved);

}  // namespace zobek
