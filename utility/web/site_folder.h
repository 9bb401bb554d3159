// The folder a web server serves the site from, replaced whole at each
// export so that it never serves half a site.
//
// The new site is written into DIR.zobek-new beside DIR, made durable, and
// then swapped with DIR in one step (a first export renames it); the old
// site, now at DIR.zobek-new, is removed. A failed or interrupted export
// leaves DIR as it was and removes only what it wrote (an interrupted one
// is cleared by the next). Two exports to one DIR never run at once: each
// holds a lock on DIR.zobek-lock, a file left in place beside DIR.
//
// A folder written by the export carries the mark .zobek-site, and no
// folder without the mark is ever replaced or emptied: a DIR that holds
// files of the sysop's own is refused, so that `--web /var/www` cannot swap
// a web root away.
#pragma once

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

  // Takes the lock, checks DIR, clears a leftover new folder and makes the
  // new one. kBusy and kFailed set *error to one line for the sysop.
  Start begin(std::string* error);

  // Writes one whole file of the new site; false with *error naming it.
  bool write_file(std::string_view name, std::string_view bytes, std::string* error);

  // Makes the new site durable and puts it in DIR's place; the old site is
  // then removed, and a failure to remove it only sets *warning (the next
  // export clears it). False with *error when the new site did not get in
  // place; DIR is then as it was.
  bool commit(std::string* error, std::string* warning);

  // Removes the new folder and everything in it.
  void abandon();

  const std::string& target() const { return target_; }
  const std::string& staging() const { return staging_; }

 private:
  // Removes a folder written by an export: its files, then itself.
  bool remove_site(const std::string& folder, std::string* error);
  bool holds_mark(const std::string& folder);

  FileSystem& fs_;
  std::string target_;
  std::string staging_;
  std::unique_ptr<File> lock_;
  bool begun_ = false;
};

}  // namespace zobek
