/*
 * Writes a site into a folder beside the target and puts it in the target's place in one step. The
 * calls go begin, then write_file for each file, then commit, or abandon when something failed.
 * begun_ tells whether the working copy is this object's to delete: begin sets it once the folder
 * is known to be ours, commit clears it after the swap, and the destructor acts on it. The lock
 * taken in begin stays in lock_ for as long as the object lives, so it covers the writing and the
 * swap too.
 */
#include "utility/web/site_folder.h"

#include <utility>
#include <vector>

namespace zobek {
namespace {

// Added to the target's own path, so the working copy and the lock file stand in the same parent
// folder as the target. A rename cannot cross from one file system to another, so the working copy
// may not be moved to a temporary folder elsewhere.
constexpr const char* kWorkingSuffix = ".zobek-new";
constexpr const char* kLockSuffix = ".zobek-lock";
constexpr const char* kMarkText =
    "This folder is a web site written by zobekutl --web. Every export replaces it whole.\n";

// "/srv/site//" becomes "/srv/site". With the slash left on, the suffixes would name entries
// inside the target instead of beside it. A lone "/" is kept, for begin to refuse.
std::string without_trailing_slashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

SiteFolder::SiteFolder(FileSystem& fs, std::string target)
    : fs_(fs), target_(without_trailing_slashes(std::move(target))) {
  working_ = target_ + kWorkingSuffix;
}

// After a successful commit begun_ is false, so the old site, which then stands at working_,
// survives as the next working copy.
SiteFolder::~SiteFolder() {
  if (begun_) abandon();
}

bool SiteFolder::holds_mark(const std::string& folder) {
  return fs_.entry_kind_of(folder + "/" + kSiteMark) == FileKind::kRegular;
}

// Does not descend into subfolders: write_file puts its files directly into the folder. It stops
// at the first entry it cannot remove and leaves the rest.
bool SiteFolder::remove_site(const std::string& folder, std::string* error) {
  std::vector<std::string> names;
  if (!fs_.list_dir(folder, &names)) {
    *error = folder + " cannot be listed";
    return false;
  }
  for (const std::string& name : names) {
    const std::string path = folder + "/" + name;
    if (!fs_.unlink(path)) {
      *error = path + " cannot be removed";
      return false;
    }
  }
  if (!fs_.remove_folder(folder)) {
    *error = folder + " cannot be removed";
    return false;
  }
  return true;
}

SiteFolder::Start SiteFolder::begin(std::string* error) {
  if (target_.empty() || target_ == "/" || target_ == ".") {
    *error = "'" + target_ + "' cannot be the site's folder: name a folder of its own";
    return Start::kFailed;
  }
  // The lock comes before any look at the target or the working copy, so that another export
  // cannot change them between the checks below and the writing.
  const std::string lock_path = target_ + kLockSuffix;
  lock_ = fs_.open_or_create(lock_path);
  if (lock_ == nullptr) {
    *error = lock_path + " cannot be opened or created";
    return Start::kFailed;
  }
  switch (lock_->lock(0, 1, LockMode::kExclusive, false)) {
    case LockResult::kTaken:
      break;
    case LockResult::kBusy:
      *error = "another zobekutl --web is writing " + target_ + ": nothing was done";
      return Start::kBusy;
    case LockResult::kFailed:
      *error = lock_path + " cannot be locked";
      return Start::kFailed;
  }

  // A missing target and an empty folder both pass without a mark; a folder with anything in it
  // needs one.
  if (fs_.is_folder(target_)) {
    std::vector<std::string> names;
    if (!fs_.list_dir(target_, &names)) {
      *error = target_ + " cannot be listed";
      return Start::kFailed;
    }
    if (!names.empty() && !holds_mark(target_)) {
      *error = target_ + " holds files that zobekutl --web did not write; name an empty or new " +
               "folder for the site";
      return Start::kFailed;
    }
  } else if (fs_.entry_kind_of(target_) != FileKind::kMissing) {
    *error = target_ + " is not a folder (a link to one is not followed)";
    return Start::kFailed;
  }

  // The working copy: the site before the last, or what an interrupted
  // export left; ours only when it carries the mark.
  if (fs_.entry_kind_of(working_) == FileKind::kMissing) {
    if (!fs_.make_folder(working_)) {
      *error = working_ + " cannot be created";
      return Start::kFailed;
    }
  } else if (!fs_.is_folder(working_) || !holds_mark(working_)) {
    *error = working_ + " is in the way and was not written by zobekutl --web";
    return Start::kFailed;
  } else if (!fs_.share_folder(working_, false)) {
    *error = working_ + " cannot be made private";
    return Start::kFailed;
  }
  // The returns above leave begun_ false, so a folder found in the way is not deleted by the
  // destructor. From here on a failure removes the working copy.
  begun_ = true;
  // The mark first, so that whatever follows is known to be ours.
  if (!write_file(kSiteMark, kMarkText, error)) {
    abandon();
    return Start::kFailed;
  }
  return Start::kReady;
}

bool SiteFolder::write_file(std::string_view name, std::string_view bytes, std::string* error) {
  const std::string path = working_ + "/" + std::string(name);
  // Rewritten in place where the working copy has the file already.
  std::unique_ptr<File> file = fs_.open_or_create(path);
  if (file == nullptr) {
    *error = path + " cannot be created";
    return false;
  }
  // The truncate is needed because the file may be an old, longer page: 200 bytes written over 300
  // would leave the last 100 of the old page behind.
  if (!file->write_at(0, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) ||
      !file->truncate(static_cast<int64_t>(bytes.size()))) {
    *error = path + " cannot be written (is the disk full?)";
    return false;
  }
  // Checked as well, since a file system may report a failed write only when the file is closed.
  if (!file->close()) {
    *error = path + " cannot be closed";
    return false;
  }
  return true;
}

bool SiteFolder::commit(const std::function<bool(const std::string&)>& belongs, std::string* error,
                        std::string* warning) {
  std::vector<std::string> names;
  if (!fs_.list_dir(working_, &names)) {
    *error = working_ + " cannot be listed";
    return false;
  }
  for (const std::string& name : names) {
    // The mark is kept without asking `belongs`. Without it the next export would refuse the
    // folder as not its own.
    if (name == kSiteMark || belongs(name)) continue;
    if (!fs_.unlink(working_ + "/" + name)) {
      *error = working_ + "/" + name + " cannot be removed";
      return false;
    }
  }
  names = {};
  // Synced before the swap, so that a crash soon after it cannot leave the target's name on pages
  // that never reached the disk.
  if (!fs_.sync_file_system(working_)) {
    *error = working_ + " cannot be written to the disk";
    return false;
  }
  // Opened to readers before the swap, so the web server can read the new site from the moment it
  // is in place.
  if (!fs_.share_folder(working_, true)) {
    *error = working_ + " cannot be made readable";
    return false;
  }
  if (fs_.is_folder(target_)) {
    if (!fs_.exchange_folders(working_, target_)) {
      *error = working_ + " cannot be swapped with " + target_;
      return false;
    }
    // Cleared at once, because working_ now names the old site and the destructor would delete it.
    begun_ = false;
    // The old site now stands at the working copy's name; one that cannot
    // be hidden goes.
    std::string why;
    // Removal is tried only when hiding fails, and the warning is set only when both fail. The
    // result is still true, as the new site is in place.
    if (!fs_.share_folder(working_, false) && !remove_site(working_, &why)) {
      *warning = working_ + " (the site before) can be read by others: " + why;
    }
    return true;
  }
  if (!fs_.rename_folder(working_, target_)) {
    *error = working_ + " cannot be renamed to " + target_;
    return false;
  }
  begun_ = false;
  return true;
}

// Does not test begun_ itself, so calling it after a successful commit would delete the old site
// kept for reuse.
void SiteFolder::abandon() {
  begun_ = false;
  std::string ignored;
  remove_site(working_, &ignored);
}

}  // namespace zobek
