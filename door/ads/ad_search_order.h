// SPDX-License-Identifier: GPL-2.0-or-later
// A page of a category's ads in the order the board's lists show them:
// the file's order (oldest first, the default) or newest first (the kit
// configuration's list_order). Newest first walks the file from its end:
// `position` is then the record at which the page's search starts going
// back (-1: the file's last), and a 16th ad again heads the next page.
#pragma once

#include <cstdint>
#include <string>

#include "door/ads/ad_files.h"
#include "door/kit/kit_config.h"

namespace zobek {

DoorError search_ads_in_order(const DoorDir& dir, ListOrder order, AdPage& page,
                              const std::string& name_filter, const std::string& since_date,
                              const std::string& keyword, int category, int32_t& position,
                              int& count, FileFailure* failure = nullptr);

}  // namespace zobek
