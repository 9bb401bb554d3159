#include "utility/run_job.h"

#include "utility/compact/run_utility.h"

namespace zobek {

int run_job(Platform& platform, const DoorDir& dir, const UtilityOptions& options, EventLog& log) {
  (void)log;  // the compaction does not log yet
  switch (options.job) {
    case UtilityJob::kCompact:
      return run_utility(platform, dir, options);
  }
  return kUtilityBadUsage;
}

}  // namespace zobek
