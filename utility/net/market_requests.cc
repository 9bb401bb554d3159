#include "utility/net/market_requests.h"

#include "utility/common/dates.h"

namespace zobek {

bool read_market_requests(NetRun& run, MarketRequests* requests) {
  int64_t ask = 0, resend = 0, due = 0, resent_day = 0;
  if (!run.state.meta_value("ask", &ask) || !run.state.meta_value("resend", &resend) ||
      !run.state.meta_value("resend_due", &due) ||
      !run.state.meta_value("resent_day", &resent_day)) {
    return run.fail_state();
  }
  requests->today = days_from_civil(run.now.date.year, run.now.date.month, run.now.date.day);
  requests->ask = ask != 0;
  // A far board's request waits for the next day when this board's ads went
  // out again today already.
  requests->resend = resend != 0 || (due != 0 && resent_day != requests->today);
  return true;
}

bool settle_market_requests(NetRun& run, const MarketRequests& requests) {
  bool ok = true;
  if (requests.ask) ok = run.state.set_meta_value("ask", 0);
  if (ok && requests.resend) {
    ok = run.state.set_meta_value("resend", 0) && run.state.set_meta_value("resend_due", 0) &&
         run.state.set_meta_value("resent_day", requests.today);
  }
  return ok || run.fail_state();
}

bool note_market_request(NetRun& run) {
  return run.state.set_meta_value("resend_due", 1) || run.fail_state();
}

}  // namespace zobek
