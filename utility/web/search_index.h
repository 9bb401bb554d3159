// SPDX-License-Identifier: GPL-2.0-or-later
// The search index the site's script (search_script.h) reads in the
// browser: only what the pages show. For every live ad, the words of its
// title and description point to the ad; the ads' titles, prices and
// dates, by category, give what a result shows. It is split so that a
// query loads only what it needs:
//
//   search/w-XX.txt     "word<TAB>C.K" lines for the words that begin
//                       with XX (two letters or digits; w-_.txt for the
//                       others): word in lower case, the ad's category C
//                       and its place K in the category counted from the
//                       oldest ad, so that new ads leave the others'
//                       places alone. In the order results are shown, and
//                       past kWordPart bytes cut at a line end into
//                       w-XX-1.txt, w-XX-2.txt, ..., so that a common word
//                       shows its first results from the first part
//   search/a-C-N.txt    "K<TAB>id<TAB>title<TAB>price<TAB>date" lines for
//                       the ads of category C whose K / 1000 is N
//   search/categories.txt  "C<TAB>name" lines
//
// The text is plain UTF-8 with no tab or line end in any field (control
// bytes are dropped), never markup: the script puts it into the page as
// text only. The words wait in memory up to a limit; past it they go to
// scratch files in the working copy, each read back whole at the end.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "shared/date_format.h"
#include "shared/records.h"
#include "utility/web/pages.h"
#include "utility/web/site_folder.h"

namespace zobek {

inline constexpr const char* kSearchFolder = "search";
inline constexpr int64_t kAdsPerSearchChunk = 1000;
inline constexpr size_t kWordPart = 256 * 1024;

// "search/w-ab.txt" for part 0, "search/w-ab-2.txt" for part 2.
std::string word_part_file(const std::string& bucket, int part);

// The words of a text as the index and the script take them: runs of
// ASCII letters and digits and of characters beyond ASCII, ASCII in lower
// case, two bytes or longer.
std::vector<std::string> search_words(std::string_view plain);
// "ab" for "about", "_" for a word that does not start with two ASCII
// letters or digits.
std::string search_bucket(std::string_view word);

class SearchIndex {
 public:
  // format: the board's, for the dates the results show.
  explicit SearchIndex(SiteFolder& site, DateFormat format = DateFormat::kMdy,
                       size_t held_limit = 1 << 20, size_t part_size = kWordPart)
      : site_(site), format_(format), held_limit_(held_limit), part_size_(part_size) {}

  // The category's ads follow, newest first.
  void start_category(const CategoryView& category);
  // place: from the oldest live ad of the category, 1 up.
  bool add(const AdRecord& ad, std::string_view id, int64_t place, std::string* error);
  bool end_category(std::string* error);
  // Writes the word files and the categories.
  bool finish(std::string* error);

 private:
  bool write_chunk(std::string* error);
  bool spill(std::string* error);

  SiteFolder& site_;
  DateFormat format_;
  size_t held_limit_;
  size_t part_size_;
  int category_ = 0;
  std::string categories_;
  int64_t chunk_ = -1;
  std::string chunk_lines_;
  std::map<std::string, std::string> held_;  // by bucket
  size_t held_bytes_ = 0;
  std::set<std::string> spilled_;
};

}  // namespace zobek
