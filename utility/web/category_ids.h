// SPDX-License-Identifier: GPL-2.0-or-later
// The page id of every ad of one category, given before its pages are
// written, and kept from one export to the next.
//
// With the ids of the export before (page_id_store.h), each ad known from
// it is looked for in the file as it is now by the alignment the network
// exchange uses for its ad ids (ad_alignment.h): by its content, as renewed
// (the same ad with a later date), or as edited (its seller and day, and
// the most alike), in the order the compaction keeps. So a renewal, an edit,
// a compaction and the deletion of another ad of the same seller and day
// leave it its id. An ad no known ad claims is new and gets an id that was
// never given (new_ad_page_id); a known ad whose record left the file loses
// its page. A known ad whose record is still there but deleted or expired
// keeps its id, without a page, for as long as the record stays.
//
// Without them (the first export, or a file of ids found damaged), the ids
// are made from the ads' own fields (ad_page_id), as the sites of earlier
// versions named their pages, so their links hold across the upgrade.
//
// Either way the file is read forward in runs, the ids go out to this
// export's PageIdWriter, and IdsNewestFirst then hands them back to the
// newest-first reading that writes the pages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shared/door_dir.h"
#include "shared/file_failure.h"
#include "shared/record_file.h"
#include "utility/common/record_rules.h"
#include "utility/web/page_id_store.h"

namespace zobek {

struct IdSource {
  std::string board_name;
  std::string export_stamp;    // what is unique to this export, for new ids
  PageIdFile* known = nullptr;  // the ids of the export before; nullptr: none
};

// Gives ids to the ads of records [0, records) of `file` (the ad file
// `name` of `dir`, open for reading) that `rule` keeps, writing an entry
// for each to `ids` (the category started there) and for each known ad
// still in the file. *shown: the ads with a page.
bool give_category_ids(const DoorDir& dir, const std::string& name, RecordFile& file,
                       int64_t records, RecordRule& rule, int category,
                       const IdSource& source, PageIdWriter& ids, int64_t* shown,
                       FileFailure* failure);

// The category's entries just written, handed out from the last record to
// the first, a run at a time.
class IdsNewestFirst {
 public:
  explicit IdsNewestFirst(PageIdWriter& ids) : ids_(ids), left_(ids.in_category()) {}

  // The entry of record r when that ad has a page, else nullptr; r must
  // fall from call to call. False on a failure to read the entries back.
  bool at(int64_t r, const PageIdEntry** entry, FileFailure* failure);

 private:
  PageIdWriter& ids_;
  int64_t left_;  // entries not yet read back, those of the lowest records
  std::vector<PageIdEntry> run_;
  size_t in_run_ = 0;  // entries of run_ not yet passed, from its start
};

}  // namespace zobek
