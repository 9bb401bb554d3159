// SPDX-License-Identifier: GPL-2.0-or-later
// The folder a web server serves the site from, replaced whole at each
// export so that it never serves half a site.
//
// The new site is written into its working copy DIR.zobek-new beside DIR,
// made durable, and then swapped with DIR in one step (a first export
// renames it). The old site, now at DIR.zobek-new, stays there as the next
// export's working copy: that export leaves alone every file that already
// holds what it would write, rewrites the others in place and removes only
// the files it no longer needs, since deleting and creating a million
// pages costs far more than leaving them be (most of all on a disk mounted
// with discard). The working copy can be entered only by its owner, so a
// web server that serves DIR's parent too never shows it; once swapped in,
// the site's folders are open to those the umask opens its pages to. A
// failed export leaves DIR as it was and removes the working copy; an
// interrupted one leaves it for the next to reuse. Two exports to one DIR
// never run at once: each holds a lock on DIR.zobek-lock, a file left in
// place beside DIR. So the folder that holds DIR must be writable by the
// user the export runs as; DIR itself is only ever swapped, never written.
//
// A folder written by the export carries the mark .zobek-site, and no
// folder without the mark is ever replaced or emptied: a DIR that holds
// files of the sysop's own is refused, so that `--web /var/www` cannot swap
// a web root away.
//
// Files are named relative to the site ("index.html", "ad/x.html"); the
// site has one level of subfolders, made by make_subfolder.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "shared/file_failure.h"

namespace zobek {

inline constexpr const char* kSiteMark = ".zobek-site";

// One file of the new site written in pieces, for files too large to hold
// (the sitemap's parts, the search's words). Each piece is first compared
// with what the working copy's file holds there, and the file is written
// only from the first byte that differs: a file that comes out the same is
// never written.
class SiteFile {
 public:
  bool add(std::string_view bytes, std::string* error);
  // Cuts the file where the pieces end; false with *error naming it.
  bool finish(std::string* error);

 private:
  friend class SiteFolder;
  SiteFile(class SiteFolder& folder, std::string path, std::unique_ptr<File> file, int64_t held)
      : folder_(folder), path_(std::move(path)), file_(std::move(file)), held_(held) {}

  class SiteFolder& folder_;
  std::string path_;
  std::unique_ptr<File> file_;
  int64_t held_;  // the size of the file as it stood
  int64_t at_ = 0;
  bool same_ = true;
  std::string read_;
};

class SiteFolder {
 public:
  enum class Start { kReady, kBusy, kFailed };

  SiteFolder(FileSystem& fs, std::string target);
  ~SiteFolder();  // abandons a site that was begun and not committed
  SiteFolder(const SiteFolder&) = delete;
  SiteFolder& operator=(const SiteFolder&) = delete;

  // Takes the lock, checks DIR and readies the working copy. kBusy and
  // kFailed set *error to one line for the sysop, with the system's reason
  // where a call failed.
  Start begin(std::string* error);

  // `subfolder` will hold many files (a page per ad): the names written
  // there wait in a scratch file, not in memory, and the commit removes
  // that folder's unwritten files in passes over shares of the names, so
  // that a million pages cost no more memory than a few. The names of the
  // other files are kept in memory.
  void expect_files(std::string_view subfolder);
  // The most names of the big folder that one pass of the commit holds
  // (and the most files it gathers to remove before it lists again).
  void set_names_per_pass(int64_t names) { pass_names_ = std::max<int64_t>(names, 1); }

  // Makes sure the working copy has the subfolder `name`.
  bool make_subfolder(std::string_view name, std::string* error);

  // Puts one whole file of the new site in the working copy, unless the
  // file there holds those bytes already; false with *error naming it.
  bool write_file(std::string_view name, std::string_view bytes, std::string* error);

  // The same in pieces (see SiteFile); nullptr with *error naming it.
  std::unique_ptr<SiteFile> open_file(std::string_view name, std::string* error);
  // Writes `from`, a file of the new site already written, once more as
  // `to`, in pieces.
  bool copy_file(std::string_view from, std::string_view to, std::string* error);

  // Whether the working copy holds the file from the export before.
  bool held_before(std::string_view name);
  // Takes a file written in this export out of the new site again.
  void drop(std::string_view name);

  // A scratch file of the export in the working copy, built in pieces and
  // read back whole; never part of the site (the commit removes it).
  // `first`: the piece starts the file afresh.
  bool add_to_scratch(std::string_view name, std::string_view bytes, bool first,
                      std::string* error);
  // Hands the scratch file to `each` in pieces of 256 KB at most.
  bool read_scratch(std::string_view name,
                    const std::function<bool(std::string_view)>& each, std::string* error);

  // Removes from the working copy every file that write_file was not
  // given in this export (pages of the site before), makes the new site
  // durable and puts it in DIR's place. False with *error when the new site
  // did not get in place; DIR is then as it was. *warning: the old site, the
  // next working copy, could neither be made private again nor removed.
  bool commit(std::string* error, std::string* warning);

  // Removes the working copy and everything in it.
  void abandon();

  const std::string& target() const { return target_; }
  const std::string& working_copy() const { return working_; }
  // Files written, and files left alone as they held their bytes already.
  int64_t written() const { return written_; }
  int64_t unchanged() const { return unchanged_; }

 private:
  bool remove_site(const std::string& folder, std::string* error);
  bool remove_unwritten(const std::string& folder, const std::string& prefix, std::string* error);
  bool holds_mark(const std::string& folder);
  bool same_bytes(const std::string& path, std::string_view bytes);
  // "path: step: reason" from the file system's last failure.
  std::string failure(const std::string& path, FileStep step) const;
  friend class SiteFile;

  FileSystem& fs_;
  std::string target_;
  std::string working_;
  std::unique_ptr<File> lock_;
  bool begun_ = false;
  bool in_big_folder(std::string_view name) const;
  // Keeps the name of a file of the new site: in memory, or for the big
  // folder in its scratch file.
  bool note_name(std::string_view name, std::string* error);
  bool flush_big_names(std::string* error);
  bool sweep_big_folder(std::string* error);
  // Removes those files of `folder`.
  bool unlink_all(const std::string& folder, const std::vector<std::string>& files,
                  std::string* error);

  // Hashes of the names given to write_file outside big_folder_, sorted at
  // the commit; those in it go to a scratch file, 8 bytes each.
  std::string big_folder_;  // "ad/", or "" for none
  std::string big_buffer_;
  bool big_started_ = false;
  int64_t big_count_ = 0;
  int64_t pass_names_ = 256 * 1024;
  std::vector<uint64_t> big_dropped_;
  std::vector<uint64_t> names_;
  std::vector<std::string> subfolders_;
  int64_t written_ = 0;
  int64_t unchanged_ = 0;
};

}  // namespace zobek
