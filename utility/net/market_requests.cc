// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/net/market_requests.h"

#include "utility/common/dates.h"

namespace zobek {

bool read_market_requests(NetRun& run, MarketRequests* requests) {
  int64_t ask = 0, resend = 0;
  if (!run.state.meta_value("ask", &ask) || !run.state.meta_value("resend", &resend)) {
    return run.fail_state();
  }
  requests->ask = ask != 0;
  requests->resend = resend != 0;
  return true;
}

bool settle_market_requests(NetRun& run, const MarketRequests& requests) {
  bool ok = true;
  if (requests.ask) ok = run.state.set_meta_value("ask", 0);
  if (ok && requests.resend) ok = run.state.set_meta_value("resend", 0);
  return ok || run.fail_state();
}

bool note_market_request(NetRun& run, const FtnAddress& asker, bool* answered) {
  // The day each board's last request was answered, by its address.
  const std::string key = "asked " + asker.text();
  const int64_t today = days_from_civil(run.now.date.year, run.now.date.month, run.now.date.day);
  int64_t day = 0;
  if (!run.state.meta_value(key, &day)) return run.fail_state();
  *answered = day != today;
  if (!*answered) return true;
  return (run.state.set_meta_value(key, today) && run.state.set_meta_value("resend", 1)) ||
         run.fail_state();
}

}  // namespace zobek
