// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/net/bounce.h"

#include "shared/caller_name.h"
#include "shared/records.h"
#include "utility/net/ftn_address.h"
#include "utility/net/message_text.h"
#include "utility/net/record_scan.h"

namespace zobek {

bool LocalCallers::load() {
  const auto local = [&](const std::string& name) {
    if (!name.empty() && !parse_far_name(name)) names_.insert(caller_key(name));
  };
  FileFailure failure;
  for (int c = 1; c <= kCategoryCount; ++c) {
    if (!each_record(
            run_.dir, ad_file_name(c), kAdRecordSize,
            [&](int64_t, const uint8_t* r) { local(decode_ad(r).seller); }, &failure)) {
      return run_.fail(failure);
    }
  }
  if (!each_record(
          run_.dir, kMessageFile, kMessageRecordSize,
          [&](int64_t, const uint8_t* r) {
            const MessageRecord m = decode_message(r);
            local(m.recipient);
            local(m.sender);
          },
          &failure)) {
    return run_.fail(failure);
  }
  loaded_ = true;
  return true;
}

bool LocalCallers::knows(const std::string& name, bool* known) {
  if (!loaded_ && !load()) return false;
  *known = names_.count(caller_key(name)) > 0;
  return true;
}

PackedMessage bounce_message(const NetSettings& settings, const Bounce& bounce,
                             const FtnAddress& to, const std::string& date_time,
                             std::vector<std::string> kludges) {
  PackedMessage m;
  m.origin = settings.address;
  m.destination = to;
  m.attribute = kAttributePrivate;
  m.date_time = date_time;
  m.to = bounce.to_name;
  m.from = "ZOBEK";
  m.subject = "Undelivered: " + bounce.subject;
  std::vector<std::string> k{"INTL " + to.node_text() + " " + settings.address.node_text()};
  if (settings.address.point != 0) k.push_back("FMPT " + std::to_string(settings.address.point));
  if (to.point != 0) k.push_back("TOPT " + std::to_string(to.point));
  k.insert(k.end(), kludges.begin(), kludges.end());
  m.text = build_ftn_text("", k, {bounce.reason, "", "--- ZOBEK"});
  return m;
}

}  // namespace zobek
