#include "utility/run_job.h"

#include "utility/compact/run_utility.h"
#include "utility/net/net_job.h"
#include "utility/web/web_export.h"

namespace zobek {

int run_job(Platform& platform, const DoorDir& dir, const UtilityOptions& options, EventLog& log) {
  switch (options.job) {
    case UtilityJob::kCompact:
      return run_utility(platform, dir, options);
    case UtilityJob::kNet:
      return run_net(platform, dir, options, log);
    case UtilityJob::kWeb:
      return export_web(platform, dir, options, log);
  }
  return kUtilityBadUsage;
}

}  // namespace zobek
