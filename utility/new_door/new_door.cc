// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/new_door/new_door.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "shared/file_failure.h"
#include "shared/sysop_text.h"
#include "shared/text.h"
#include "utility/common/exit_status.h"

namespace zobek {

namespace {

constexpr size_t kCopyChunk = 64 * 1024;

// What one run made, so that a failure can take it back.
class NewDoor {
 public:
  NewDoor(Platform& platform, FileSystem& fs) : platform_(platform), fs_(fs) {}

  // Creates dir and every missing folder above it.
  bool make_folders(const std::string& dir);
  bool copy_file(const std::string& from, const std::string& to);
  // Removes what was made, newest first.
  void undo();

  // "path: step: reason" of the call that failed.
  std::string error() const { return failure_.text(); }

 private:
  bool fail(const std::string& path, FileStep step, IoError error) {
    return zobek::fail(&failure_, path, step, std::move(error));
  }

  Platform& platform_;
  FileSystem& fs_;
  std::vector<std::string> folders_;
  std::vector<std::string> files_;
  FileFailure failure_;
};

bool NewDoor::make_folders(const std::string& dir) {
  std::vector<std::string> missing;
  // Walks up from dir to the first entry that exists, so missing runs from the deepest folder to
  // the topmost: for /a/b/c with only /a there it holds /a/b/c and /a/b, and the loop below makes
  // them in reverse. The test of up against p ends the walk where no higher folder is left.
  for (std::string p = dir; fs_.entry_kind_of(p) == FileKind::kMissing;) {
    missing.push_back(p);
    const std::string up = folder_of(p);
    if (up == p) break;
    p = up;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (!fs_.make_folder(*it)) return fail(*it, FileStep::kCreate, fs_.last_error());
    // Recorded before the rights are set, so that undo() also takes back a folder whose
    // share_folder() failed.
    folders_.push_back(*it);
    // The folders above DIR as mkdir -p makes them, DIR itself its owner's
    // alone, whatever the umask.
    if (!fs_.share_folder(*it, *it != dir)) {
      return fail(*it, FileStep::kCreate, fs_.last_error());
    }
  }
  return true;
}

bool NewDoor::copy_file(const std::string& from, const std::string& to) {
  std::unique_ptr<File> in = fs_.open_existing(from, FileSystem::Access::kRead);
  if (in == nullptr) return fail(from, FileStep::kOpen, fs_.last_error());
  std::unique_ptr<File> out = fs_.create_exclusive(to);
  if (out == nullptr) return fail(to, FileStep::kCreate, fs_.last_error());
  // Recorded as soon as it exists, so that undo() takes back a half-written copy too. A file that
  // could not be created is not recorded, and undo() leaves it alone.
  files_.push_back(to);
  std::vector<uint8_t> buf(kCopyChunk);
  // A read may give fewer bytes than asked for: the offset moves by what came, and 0 ends the
  // copy.
  for (int64_t offset = 0;;) {
    const int64_t got = in->read_at(offset, buf.data(), buf.size());
    if (got < 0) return fail(from, FileStep::kRead, in->last_error());
    if (got == 0) break;
    if (!out->write_at(offset, buf.data(), static_cast<size_t>(got))) {
      return fail(to, FileStep::kWrite, out->last_error());
    }
    offset += got;
  }
  // Sync and close are checked as well, since a write error may show only there.
  if (!out->sync()) return fail(to, FileStep::kSync, out->last_error());
  if (!out->close()) return fail(to, FileStep::kClose, out->last_error());
  return true;
}

void NewDoor::undo() {
  std::string left;
  // Files go first and then folders from the deepest up, since a folder must be empty to be
  // removed. A failed removal does not stop the rest; its path is gathered for one diagnostic.
  for (auto it = files_.rbegin(); it != files_.rend(); ++it) {
    if (!fs_.unlink(*it)) left += " " + *it;
  }
  for (auto it = folders_.rbegin(); it != folders_.rend(); ++it) {
    if (!fs_.remove_folder(*it)) left += " " + *it;
  }
  if (!left.empty()) {
    platform_.diagnostic("zobekutl --new-door: what was made could not all be removed:" +
                         printable_text(left));
  }
}

// DIR without the slashes that may end it ("/" stays).
std::string without_end_slashes(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

// The regular files of the sample, sorted. Folders in it are left out;
// false with *what naming anything else, or an entry that cannot be looked
// at: a file not copied must never pass unnoticed.
bool sample_files(FileSystem& fs, const std::string& sample, std::vector<std::string>* files,
                  std::string* what) {
  std::vector<std::string> names;
  if (!fs.list_dir(sample, &names)) {
    *what = "cannot be listed: " + fs.last_error().reason();
    return false;
  }
  for (const std::string& name : names) {
    const std::string path = sample + "/" + name;
    const FileKind kind = fs.kind_of(path);
    if (kind == FileKind::kRegular || kind == FileKind::kReadOnly) {
      files->push_back(name);
    } else if (!fs.is_folder(path)) {
      *what = "holds " + name + ", which is no regular file or cannot be looked at";
      return false;
    }
  }
  if (files->empty()) *what = "holds no files";
  std::sort(files->begin(), files->end());
  return !files->empty();
}

std::string next_steps(const std::string& dir, bool made, const std::string& programs, size_t files,
                       const std::string& sample) {
  // Without a known program path the commands are printed as bare names, for the shell to find.
  const std::string zobek = programs.empty() ? "zobek" : programs + "/zobek";
  const std::string zobekutl = programs.empty() ? "zobekutl" : programs + "/zobekutl";
  std::string text = "A new door directory is ready in " + dir + " (" + text_of_number(files) +
                     " files from " + sample + ").\n";
  text += "Next:\n";
  text += "  1. Edit the sysop's files there: ZOBEK.CNF (line 2 is the board's name)\n";
  text += "     and CATEGORY.DAT (the categories and the days their ads are kept).\n";
  text += "  2. Point the BBS at the door: for each node it runs, as the user who\n";
  // The remark about entering is printed only for a folder made in this run, which make_folders()
  // keeps to its owner; the rights of a folder already there are not changed.
  text += "     owns " + dir + (made ? " (only that user may enter it)" : "") + ",\n";
  text += "       cd " + dir + " && " + zobek + " zobek.cfg NODE_DIR\n";
  text += "     where NODE_DIR holds the node's drop file (PCBOARD.SYS, DOOR32.SYS or\n";
  text += "     DOOR.SYS); zobek.cfg says which one and how the caller is connected.\n";
  text += "  3. Add the nightly compaction to that user's crontab (crontab -e):\n";
  text += "       15 4 * * *  cd " + dir + " && " + zobekutl + " --wait 600 >/dev/null\n";
  text += "See zobek(1) and zobekutl(8).\n";
  return text;
}

}  // namespace

int make_new_door(Platform& platform, FileSystem& fs, const SampleSearch& search,
                  const std::string& dir_arg) {
  const std::string prefix = "zobekutl --new-door: ";
  std::string looked;
  const std::string sample = find_sample_folder(fs, search, &looked);
  std::vector<std::string> files;
  if (sample.empty()) {
    platform.diagnostic(prefix + "the sample door directory is not found (looked in " +
                        printable_text(looked) + "); nothing was made");
    return kUtilityFileError;
  }
  std::string what;
  if (!sample_files(fs, sample, &files, &what)) {
    platform.diagnostic(prefix + "the sample door directory " + printable_text(sample) + " " +
                        printable_text(what) + "; nothing was made");
    return kUtilityFileError;
  }

  const std::string dir = without_end_slashes(dir_arg);
  const std::string shown = printable_text(dir);
  NewDoor made(platform, fs);
  // Taken before anything is made, because next_steps() still needs to know it at the end.
  const bool missing = fs.entry_kind_of(dir) == FileKind::kMissing;
  if (missing) {
    if (!made.make_folders(dir)) {
      made.undo();
      platform.diagnostic(prefix + printable_text(made.error()) + "; nothing was made");
      return kUtilityFileError;
    }
  } else {
    std::vector<std::string> names;
    if (!fs.list_dir(dir, &names)) {
      // Saved before kind_of() is called, since a further call could replace the last error.
      const std::string reason = fs.last_error().reason();
      const FileKind kind = fs.kind_of(dir);
      const bool file = kind == FileKind::kRegular || kind == FileKind::kReadOnly;
      platform.diagnostic(prefix + shown +
                          (file ? " is a file, not a folder"
                                : " cannot be read as a folder: " + printable_text(reason)) +
                          "; nothing was copied");
      // Naming a file counts as wrong usage; a folder that cannot be listed counts as a file
      // error.
      return file ? kUtilityBadUsage : kUtilityFileError;
    }
    if (!names.empty()) {
      platform.diagnostic(prefix + shown +
                          " is not empty: a new door directory goes into a missing or empty "
                          "folder, so that no board's files are written over; nothing was copied");
      return kUtilityBadUsage;
    }
  }

  // When the folder was there before, only files have been recorded, so undo() takes out the
  // copies and leaves the folder.
  for (const std::string& name : files) {
    if (!made.copy_file(sample + "/" + name, dir + "/" + name)) {
      // undo() does not touch the stored failure, so the message below still names the copy that
      // failed.
      made.undo();
      platform.diagnostic(prefix + printable_text(made.error()) + "; " + shown +
                          " is left as it was");
      return kUtilityFileError;
    }
  }

  const std::string absolute = fs.real_path(dir);
  const std::string programs = search.program_path.empty() ? "" : folder_of(search.program_path);
  // The printed commands, the crontab line among them, should not depend on the current directory,
  // so the absolute path is used when real_path() gives one, and dir itself otherwise.
  platform.print(next_steps(printable_text(absolute.empty() ? dir : absolute), missing,
                            printable_text(programs), files.size(), printable_text(sample)));
  return kUtilityDone;
}

}  // namespace zobek
