// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/compact/leftovers.h"

#include "shared/deletion_flags_file.h"
#include "utility/compact/compact_ads.h"
#include "utility/compact/compact_messages.h"
#include "utility/compact/new_names.h"

namespace zobek {

namespace {

// A failed listing concerns the directory, so its note speaks of the search, not of one file.
std::string not_removed(const FileFailure& why) {
  if (why.step == FileStep::kList) {
    return "the files left by runs that were interrupted could not be looked for: " + why.text();
  }
  return "a file left by a run that was interrupted could not be removed: " + why.text();
}

}  // namespace

std::vector<std::string> remove_leftovers(const DoorDir& dir, std::vector<std::string>* problems) {
  std::vector<std::string> removed;
  for (const char* name : {kAdTempFile, kMessageTempFile, kNamesTempFile, kDeletionFlagsTempFile}) {
    if (!dir.exists(name)) continue;
    FileFailure why;
    if (dir.erase(name, &why)) {
      removed.push_back(name);
    } else if (!why.error.missing()) {  // gone already: nothing to remove
      problems->push_back(not_removed(why));
    }
  }
  FileFailure why;
  if (!remove_dead_merge_files(dir, &removed, &why)) problems->push_back(not_removed(why));
  // Built after both steps, so files already removed get their lines even when a later step
  // failed.
  std::vector<std::string> lines;
  for (const std::string& name : removed) {
    lines.push_back("zobekutl: removed " + dir.root() + "/" + name +
                    ", left by a run that was interrupted");
  }
  return lines;
}

}  // namespace zobek
