// The folder a web server serves the site from, replaced whole at each
// export so that it never serves half a site.
//
// The new site is written into its working copy DIR.zobek-new beside DIR,
// made durable, and then swapped with DIR in one step (a first export
// renames it). The old site, now at DIR.zobek-new, stays there as the next
// export's working copy: that export rewrites its files in place and
// removes only the pages it no longer needs, since deleting and creating
// thousands of files costs far more than rewriting them (most of all on a
// disk mounted with discard). The working copy can be entered only by its
// owner, so a web server that serves DIR's parent too never shows it. A
// failed export leaves DIR as it was and removes the working copy; an
// interrupted one leaves it for the next to reuse. Two exports to one DIR
// never run at once: each holds a lock on DIR.zobek-lock, a file left in
// place beside DIR.
//
// A folder written by the export carries the mark .zobek-site, and no
// folder without the mark is ever replaced or emptied: a DIR that holds
// files of the sysop's own is refused, so that `--web /var/www` cannot swap
// a web root away.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace zobek {

inline constexpr const char* kSiteMark = ".zobek-site";

class SiteFolder {
 public:
  enum class Start { kReady, kBusy, kFailed };

  SiteFolder(FileSystem& fs, std::string target);
  ~SiteFolder();  // abandons a site that was begun and not committed
  SiteFolder(const SiteFolder&) = delete;
  SiteFolder& operator=(const SiteFolder&) = delete;

  // Takes the lock, checks DIR and readies the working copy. kBusy and
  // kFailed set *error to one line for the sysop.
  Start begin(std::string* error);

  // Writes one whole file of the new site; false with *error naming it.
  bool write_file(std::string_view name, std::string_view bytes, std::string* error);

  // Removes from the working copy every file for which `belongs` is false
  // (pages of the site before), makes the new site durable and puts it in
  // DIR's place. False with *error when the new site did not get in place;
  // DIR is then as it was. *warning: the old site, the next working copy,
  // could neither be made private again nor removed.
  bool commit(const std::function<bool(const std::string&)>& belongs, std::string* error,
              std::string* warning);

  // Removes the working copy and everything in it.
  void abandon();

  const std::string& target() const { return target_; }
  const std::string& working_copy() const { return working_; }

 private:
  bool remove_site(const std::string& folder, std::string* error);
  bool holds_mark(const std::string& folder);

  FileSystem& fs_;
  std::string target_;
  std::string working_;
  std::unique_ptr<File> lock_;
  bool begun_ = false;
};

}  // namespace zobek
