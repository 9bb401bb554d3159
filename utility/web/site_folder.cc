// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/web/site_folder.h"

#include <algorithm>
#include <utility>

#include "utility/common/mixed_hash.h"

namespace zobek {
namespace {

constexpr const char* kWorkingSuffix = ".zobek-new";
constexpr const char* kLockSuffix = ".zobek-lock";
// The pieces a scratch file is read in, and so those a file built from it
// is compared and written in: small beside the ad pages' names.
constexpr size_t kPiece = 256 * 1024;
// The scratch file that holds the hashes of the big folder's names, and
// what gathers them in memory before they go there.
constexpr const char* kBigNames = ".zobek-page-names";
constexpr size_t kBigBuffer = 64 * 1024;
constexpr const char* kMarkText =
    "This folder is a web site written by zobekutl --web. Every export replaces it whole.\n";

// "/srv/site//" becomes "/srv/site". With the slash left on, the suffixes would name entries
// inside the target instead of beside it. A lone "/" is kept, for begin to refuse.
std::string without_trailing_slashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The names of one site never meet.
uint64_t name_hash(std::string_view name) { return mixed_hash(name); }

std::string file_failure(const std::string& path, FileStep step, const IoError& error) {
  FileFailure f;
  f.path = path;
  f.step = step;
  f.error = error;
  return f.text();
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

std::string SiteFolder::failure(const std::string& path, FileStep step) const {
  return file_failure(path, step, fs_.last_error());
}

void SiteFolder::expect_files(std::string_view subfolder) {
  big_folder_ = std::string(subfolder) + "/";
}

bool SiteFolder::in_big_folder(std::string_view name) const {
  return !big_folder_.empty() && name.size() > big_folder_.size() &&
         name.compare(0, big_folder_.size(), big_folder_) == 0;
}

bool SiteFolder::note_name(std::string_view name, std::string* error) {
  if (!in_big_folder(name)) {
    names_.push_back(name_hash(name));
    return true;
  }
  const uint64_t h = name_hash(name);
  for (int i = 0; i < 8; ++i) big_buffer_.push_back(static_cast<char>((h >> (8 * i)) & 0xff));
  ++big_count_;
  return big_buffer_.size() < kBigBuffer || flush_big_names(error);
}

bool SiteFolder::flush_big_names(std::string* error) {
  if (big_buffer_.empty()) return true;
  if (!add_to_scratch(kBigNames, big_buffer_, !big_started_, error)) return false;
  big_started_ = true;
  big_buffer_.clear();
  return true;
}

bool SiteFolder::unlink_all(const std::string& folder, const std::vector<std::string>& files,
                            std::string* error) {
  for (const std::string& name : files) {
    if (!fs_.unlink(folder + "/" + name)) {
      *error = failure(folder + "/" + name, FileStep::kErase);
      return false;
    }
  }
  return true;
}

bool SiteFolder::sweep_big_folder(std::string* error) {
  if (!flush_big_names(error)) return false;
  const std::string folder = working_ + "/" + big_folder_.substr(0, big_folder_.size() - 1);
  if (!fs_.is_folder(folder)) return true;
  std::sort(big_dropped_.begin(), big_dropped_.end());
  // The names of the pages written wait on the disk; each pass holds only
  // those of one share of the hashes, and removes the pages of that share
  // that were not written, so that however many pages the folder holds the
  // memory stays that of pass_names_ hashes.
  const uint64_t passes =
      static_cast<uint64_t>(std::max<int64_t>(1, (big_count_ + pass_names_ - 1) / pass_names_));
  std::vector<uint64_t> kept;
  for (uint64_t pass = 0; pass < passes; ++pass) {
    kept.clear();
    std::string carry;
    if (big_started_ &&
        !read_scratch(
            kBigNames,
            [&](std::string_view piece) {
              carry.append(piece);
              size_t at = 0;
              for (; at + 8 <= carry.size(); at += 8) {
                uint64_t h = 0;
                for (int i = 0; i < 8; ++i) {
                  h |= static_cast<uint64_t>(static_cast<uint8_t>(carry[at + i])) << (8 * i);
                }
                if (h % passes == pass &&
                    !std::binary_search(big_dropped_.begin(), big_dropped_.end(), h)) {
                  kept.push_back(h);
                }
              }
              carry.erase(0, at);
              return true;
            },
            error)) {
      return false;
    }
    std::sort(kept.begin(), kept.end());
    // What is to go is gathered a bounded lot at a time and removed once
    // the listing is done; a full lot lists the folder again.
    for (bool full = true; full;) {
      std::vector<std::string> files, folders;
      full = false;
      const bool listed = fs_.for_each_in_dir(folder, [&](const std::string& name) {
        const uint64_t h = name_hash(big_folder_ + name);
        if (h % passes != pass || std::binary_search(kept.begin(), kept.end(), h)) return true;
        (fs_.is_folder(folder + "/" + name) ? folders : files).push_back(name);
        full = static_cast<int64_t>(files.size() + folders.size()) >= pass_names_;
        return !full;
      });
      if (!listed && !full) {
        *error = failure(folder, FileStep::kList);
        return false;
      }
      if (!unlink_all(folder, files, error)) return false;
      for (const std::string& name : folders) {
        if (!remove_site(folder + "/" + name, error)) return false;
      }
    }
  }
  return true;
}

bool SiteFolder::holds_mark(const std::string& folder) {
  return fs_.entry_kind_of(folder + "/" + kSiteMark) == FileKind::kRegular;
}

bool SiteFolder::remove_site(const std::string& folder, std::string* error) {
  std::vector<std::string> names;
  if (!fs_.list_dir(folder, &names)) {
    *error = failure(folder, FileStep::kList);
    return false;
  }
  for (const std::string& name : names) {
    const std::string path = folder + "/" + name;
    if (fs_.is_folder(path)) {
      if (!remove_site(path, error)) return false;
    } else if (!fs_.unlink(path)) {
      *error = failure(path, FileStep::kErase);
      return false;
    }
  }
  if (!fs_.remove_folder(folder)) {
    *error = failure(folder, FileStep::kErase);
    return false;
  }
  return true;
}

SiteFolder::Start SiteFolder::begin(std::string* error) {
  if (target_.empty() || target_ == "/" || target_ == ".") {
    *error = "'" + target_ + "' cannot be the site's folder: name a folder of its own";
    return Start::kFailed;
  }
  const std::string holder = folder_of(target_);
  const std::string writable = " (the export writes beside the site: " + holder +
                               " must be writable by the user it runs as)";
  const std::string lock_path = target_ + kLockSuffix;
  lock_ = fs_.open_or_create(lock_path);
  if (lock_ == nullptr) {
    *error = failure(lock_path, FileStep::kCreate) + writable;
    return Start::kFailed;
  }
  switch (lock_->lock(0, 1, LockMode::kExclusive, false)) {
    case LockResult::kTaken:
      break;
    case LockResult::kBusy:
      *error = "another zobekutl --web is writing " + target_ + ": nothing was done";
      return Start::kBusy;
    case LockResult::kFailed:
      *error = file_failure(lock_path, FileStep::kLock, lock_->last_error());
      return Start::kFailed;
  }

  if (fs_.is_folder(target_)) {
    std::vector<std::string> names;
    if (!fs_.list_dir(target_, &names)) {
      *error = failure(target_, FileStep::kList);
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
      *error = failure(working_, FileStep::kCreate) + writable;
      return Start::kFailed;
    }
  } else if (!fs_.is_folder(working_) || !holds_mark(working_)) {
    *error = working_ + " is in the way and was not written by zobekutl --web";
    return Start::kFailed;
  } else if (!fs_.share_folder(working_, false)) {
    *error = failure(working_, FileStep::kOpen) + " (it cannot be made private)";
    return Start::kFailed;
  }
  begun_ = true;
  // The mark first, so that whatever follows is known to be ours.
  if (!write_file(kSiteMark, kMarkText, error)) {
    abandon();
    return Start::kFailed;
  }
  return Start::kReady;
}

bool SiteFolder::make_subfolder(std::string_view name, std::string* error) {
  const std::string path = working_ + "/" + std::string(name);
  subfolders_.emplace_back(name);
  // Inside the private working copy it may be open from the start, as far
  // as the umask opens the pages.
  if ((!fs_.is_folder(path) && !fs_.make_folder(path)) || !fs_.share_folder(path, true)) {
    *error = failure(path, FileStep::kCreate);
    return false;
  }
  return true;
}

bool SiteFolder::same_bytes(const std::string& path, std::string_view bytes) {
  if (fs_.kind_of(path) != FileKind::kRegular) return false;
  std::unique_ptr<File> file = fs_.open_existing(path, FileSystem::Access::kRead);
  if (file == nullptr || file->size() != static_cast<int64_t>(bytes.size())) return false;
  std::string held(bytes.size(), '\0');
  const int64_t got = file->read_at(0, reinterpret_cast<uint8_t*>(held.data()), held.size());
  return got == static_cast<int64_t>(bytes.size()) && held == bytes;
}

bool SiteFolder::write_file(std::string_view name, std::string_view bytes, std::string* error) {
  if (!note_name(name, error)) return false;
  const std::string path = working_ + "/" + std::string(name);
  // A file that holds those bytes already is left as it is: a re-export
  // that changes nothing rewrites nothing.
  if (same_bytes(path, bytes)) {
    ++unchanged_;
    return true;
  }
  std::unique_ptr<File> file = fs_.open_or_create(path);
  if (file == nullptr) {
    *error = failure(path, FileStep::kCreate);
    return false;
  }
  if (!file->write_at(0, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
    *error = file_failure(path, FileStep::kWrite, file->last_error());
    return false;
  }
  if (!file->truncate(static_cast<int64_t>(bytes.size()))) {
    *error = file_failure(path, FileStep::kTruncate, file->last_error());
    return false;
  }
  if (!file->close()) {
    *error = file_failure(path, FileStep::kClose, file->last_error());
    return false;
  }
  ++written_;
  return true;
}

bool SiteFolder::add_to_scratch(std::string_view name, std::string_view bytes, bool first,
                                std::string* error) {
  const std::string path = working_ + "/" + std::string(name);
  if (first) {
    std::unique_ptr<File> file = fs_.create_truncated(path);
    if (file == nullptr || !file->close()) {
      *error = failure(path, FileStep::kCreate);
      return false;
    }
  }
  std::string reason;
  if (!fs_.append(path, bytes, &reason)) {
    *error = path + ": write: " + reason;
    return false;
  }
  return true;
}

bool SiteFolder::read_scratch(std::string_view name,
                              const std::function<bool(std::string_view)>& each,
                              std::string* error) {
  const std::string path = working_ + "/" + std::string(name);
  std::unique_ptr<File> file = fs_.open_existing(path, FileSystem::Access::kRead);
  if (file == nullptr) {
    *error = failure(path, FileStep::kOpen);
    return false;
  }
  std::string piece(kPiece, '\0');
  for (int64_t at = 0;;) {
    const int64_t got = file->read_at(at, reinterpret_cast<uint8_t*>(piece.data()), piece.size());
    if (got < 0) {
      *error = file_failure(path, FileStep::kRead, file->last_error());
      return false;
    }
    if (got == 0) return true;
    if (!each(std::string_view(piece.data(), static_cast<size_t>(got)))) return false;
    at += got;
  }
}

std::unique_ptr<SiteFile> SiteFolder::open_file(std::string_view name, std::string* error) {
  if (!note_name(name, error)) return nullptr;
  const std::string path = working_ + "/" + std::string(name);
  std::unique_ptr<File> file = fs_.open_or_create(path);
  if (file == nullptr) {
    *error = failure(path, FileStep::kCreate);
    return nullptr;
  }
  const int64_t held = file->size();
  if (held < 0) {
    *error = file_failure(path, FileStep::kSize, file->last_error());
    return nullptr;
  }
  return std::unique_ptr<SiteFile>(new SiteFile(*this, path, std::move(file), held));
}

bool SiteFolder::held_before(std::string_view name) {
  return fs_.entry_kind_of(working_ + "/" + std::string(name)) == FileKind::kRegular;
}

void SiteFolder::drop(std::string_view name) {
  const uint64_t hash = name_hash(name);
  if (in_big_folder(name)) {
    big_dropped_.push_back(hash);
    return;
  }
  names_.erase(std::remove(names_.begin(), names_.end(), hash), names_.end());
}

bool SiteFolder::copy_file(std::string_view from, std::string_view to, std::string* error) {
  std::unique_ptr<SiteFile> out = open_file(to, error);
  return out != nullptr &&
         read_scratch(from, [&](std::string_view piece) { return out->add(piece, error); },
                      error) &&
         out->finish(error);
}

bool SiteFile::add(std::string_view bytes, std::string* error) {
  if (same_ && at_ + static_cast<int64_t>(bytes.size()) <= held_) {
    read_.resize(bytes.size());
    const int64_t got = file_->read_at(at_, reinterpret_cast<uint8_t*>(read_.data()), read_.size());
    if (got == static_cast<int64_t>(bytes.size()) && read_ == bytes) {
      at_ += got;
      return true;
    }
  }
  same_ = false;
  if (!file_->write_at(at_, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
    *error = file_failure(path_, FileStep::kWrite, file_->last_error());
    return false;
  }
  at_ += static_cast<int64_t>(bytes.size());
  return true;
}

bool SiteFile::finish(std::string* error) {
  if (same_ && at_ == held_) {
    ++folder_.unchanged_;
  } else {
    if (!file_->truncate(at_)) {
      *error = file_failure(path_, FileStep::kTruncate, file_->last_error());
      return false;
    }
    ++folder_.written_;
  }
  if (!file_->close()) {
    *error = file_failure(path_, FileStep::kClose, file_->last_error());
    return false;
  }
  return true;
}

bool SiteFolder::remove_unwritten(const std::string& folder, const std::string& prefix,
                                  std::string* error) {
  // The folder is read one name at a time; only the names to remove are
  // held, few beside the pages kept.
  std::vector<std::string> files, folders;
  const bool listed = fs_.for_each_in_dir(folder, [&](const std::string& name) {
    const std::string relative = prefix + name;
    if (relative == kSiteMark) return true;
    // The big folder is swept on its own, before.
    if (!big_folder_.empty() && relative + "/" == big_folder_) return true;
    if (std::binary_search(names_.begin(), names_.end(), name_hash(relative))) return true;
    (fs_.is_folder(folder + "/" + name) ? folders : files).push_back(name);
    return true;
  });
  if (!listed) {
    *error = failure(folder, FileStep::kList);
    return false;
  }
  if (!unlink_all(folder, files, error)) return false;
  for (const std::string& name : folders) {
    const std::string path = folder + "/" + name;
    const bool ours =
        prefix.empty() && std::find(subfolders_.begin(), subfolders_.end(), name) != subfolders_.end();
    if (!(ours ? remove_unwritten(path, name + "/", error) : remove_site(path, error))) return false;
  }
  return true;
}

bool SiteFolder::commit(std::string* error, std::string* warning) {
  std::sort(names_.begin(), names_.end());
  if (!big_folder_.empty() && !sweep_big_folder(error)) return false;
  if (!remove_unwritten(working_, "", error)) return false;
  names_ = {};
  // Every file and name of the new site on the disk before the swap, so
  // that a power cut after it finds the new site whole.
  if (!fs_.sync_file_system(working_)) {
    *error = failure(working_, FileStep::kSync);
    return false;
  }
  if (!fs_.share_folder(working_, true)) {
    *error = failure(working_, FileStep::kOpen) + " (it cannot be made readable)";
    return false;
  }
  if (fs_.is_folder(target_)) {
    if (!fs_.exchange_folders(working_, target_)) {
      *error = failure(working_ + " -> " + target_, FileStep::kRename);
      return false;
    }
    begun_ = false;
    // The old site now stands at the working copy's name; one that cannot
    // be hidden goes.
    std::string why;
    if (!fs_.share_folder(working_, false) && !remove_site(working_, &why)) {
      *warning = working_ + " (the site before) can be read by others: " + why;
    }
    return true;
  }
  if (!fs_.rename_folder(working_, target_)) {
    *error = failure(working_ + " -> " + target_, FileStep::kRename);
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
