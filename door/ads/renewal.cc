// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/ads/renewal.h"

#include <string>

#include "door/session/session_log.h"
#include "shared/civil_date.h"
#include "shared/door_lock.h"
#include "shared/record_file.h"
#include "shared/record_store.h"
#include "shared/text_field.h"

namespace zobek {

bool renew_ad(DoorSession& s, AdRecord& ad) {
  const DoorDir& dir = s.data_files();
  const std::string name = ad_file_name(ad.category);
  FileFailure failure;
  const auto failed = [&] {
    s.error_number = DoorError::kAdFile;
    s.error_category = ad.category;
    s.error_detail = failure.text();
    return false;
  };
  // From the read to the store: no other node's change comes in between.
  FileHold hold;
  if (!hold_for_write(dir, name, &hold, &failure)) return failed();
  AdBytes bytes;
  RecordFile file;
  if (!file.open(dir, name, kAdRecordSize, RecordFile::Mode::kRead)) {
    failure = file.failure();
    return failed();
  }
  // No such record any more is no failure: the ad is gone.
  const int64_t got = file.read_run(ad.record_no, 1, bytes.data());
  if (got < 0) {
    failure = file.failure();
    return failed();
  }
  const bool read = got == 1;
  file.close();
  if (!read || bytes[kAdDeletedOffset] != 0 ||
      text_field_view(&bytes[kAdSellerOffset], kAdSellerWidth) != ad.seller ||
      text_field_view(&bytes[kAdDateOffset], kAdDateWidth) != ad.date) {
    return false;
  }
  const std::string old_date = ad.date;
  const std::string today = stored_date(s.kit.wall_time().date);
  encode_text_field(&bytes[kAdDateOffset], kAdDateWidth, today, false);
  if (!store_record(dir, name, kAdRecordSize, ad.record_no, bytes.data(), kAdDeletedOffset,
                    &failure)) {
    return failed();
  }
  ad.date = today;
  log_ad_renewed(s, ad, old_date);
  return true;
}

}  // namespace zobek
