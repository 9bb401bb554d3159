// SPDX-License-Identifier: GPL-2.0-or-later
// The control lines by which mail readers thread the exchange's messages
// and place them in time: REPLY names the message answered (a netmail reply
// the netmail it answers; an ad's replacement and withdrawal the ad's first
// message), TZUTC the writer's offset from UTC.
#pragma once

#include <string>
#include <string_view>

namespace zobek {

// "TZUTC: 0100", "TZUTC: -0500" (without byte 1).
std::string tzutc_kludge(int utc_offset_minutes);
// "REPLY: 2:250/1 0000abcd"; empty when msgid is empty.
std::string reply_kludge(std::string_view msgid);

}  // namespace zobek
