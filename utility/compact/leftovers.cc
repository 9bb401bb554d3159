#include "utility/compact/leftovers.h"

#include "shared/deletion_flags_file.h"
#include "utility/compact/compact_ads.h"
#include "utility/compact/compact_messages.h"
#include "utility/compact/rebuild_names.h"

namespace zobek {

std::vector<std::string> remove_leftovers(const DoorDir& dir) {
  std::vector<std::string> removed;
  for (const char* name : {kAdTempFile, kMessageTempFile, kNamesTempFile, kDeletionFlagsTempFile}) {
    if (dir.exists(name) && dir.erase(name)) removed.push_back(name);
  }
  remove_dead_merge_files(dir, &removed);
  std::vector<std::string> lines;
  for (const std::string& name : removed) {
    lines.push_back("zobekutl: removed " + dir.root() + "/" + name +
                    ", left by a run that was interrupted");
  }
  return lines;
}

}  // namespace zobek
