// SPDX-License-Identifier: GPL-2.0-or-later
// Fixtures for the web export's tests: a door directory of a few categories
// with ads stored as the door stores them, a fake platform whose clock
// stands at 2026-12-21 10:00, and the site read back from disk.
#pragma once

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "shared/records.h"
#include "tests/harness/fake_platform.h"
#include "tests/harness/record_bytes.h"
#include "tests/harness/recording_log.h"
#include "tests/harness/temp_dir.h"
#include "utility/common/exit_status.h"
#include "utility/common/utility_options.h"
#include "utility/web/web_export.h"

namespace zobek::test {

inline AdRecord web_ad(const std::string& title, const std::string& date,
                       const std::string& seller = "JOHN DOE") {
  AdRecord ad;
  ad.seller = seller;
  ad.date = date;
  ad.title = title;
  ad.phone = "555-0100";
  ad.price = "10";
  ad.description[0] = "First line of " + title;
  return ad;
}

// How often `what` occurs in `text`.
inline int occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The titles of the articles of a page, in page order.
inline std::vector<std::string> article_titles(const std::string& page) {
  std::vector<std::string> titles;
  const std::regex title(
      "<article class=\"ad\" id=\"ad-[0-9a-f-]+\">\n<h3><a href=\"ad/[0-9a-f-]+\\.html\">"
      "([^<]*)</a></h3>");
  for (std::sregex_iterator i(page.begin(), page.end(), title), end; i != end; ++i) {
    titles.push_back((*i)[1]);
  }
  return titles;
}

// The files of the ads' pages that a page links to, in page order.
inline std::vector<std::string> ad_links(const std::string& page) {
  std::vector<std::string> links;
  const std::regex link("href=\"(?:[a-z:/.]*/)?(ad/[0-9a-f-]+\\.html)\"");
  for (std::sregex_iterator i(page.begin(), page.end(), link), end; i != end; ++i) {
    links.push_back((*i)[1]);
  }
  return links;
}

// The ad page a category page links to under the title; "" for none.
inline std::string page_of(const std::string& list, const std::string& title) {
  const std::regex article("<h3><a href=\"(ad/[0-9a-f-]+\\.html)\">" + title + "</a></h3>");
  std::smatch m;
  return std::regex_search(list, m, article) ? std::string(m[1]) : "";
}

// A folder's files and those of its subfolders ("ad/x.html"), with their
// bytes.
inline std::map<std::string, std::string> tree_snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& [name, bytes] : folder_snapshot(folder)) {
    if (bytes != "<folder>") {
      files[name] = bytes;
      continue;
    }
    for (const auto& [inner, inner_bytes] : tree_snapshot(folder + "/" + name)) {
      files[name + "/" + inner] = inner_bytes;
    }
  }
  return files;
}

class WebExportTest : public ::testing::Test {
 protected:
  WebExportTest() {
    platform.has_console = false;
    door.write_lines("ZOBEK.CNF", {"free text", "ZOBEK Test BBS", "reserved", "30"});
    door.write_lines("CATEGORY.DAT", {"01 30,@X0EFOR SALE", "02 0,@X0BWANTED TO BUY", "03 30,@X0C",
                                      "04 60,@X0AJOBS & WORK"});
    options.job = UtilityJob::kWeb;
    options.web_dir = out.file("site");
  }

  void add_ads(int category, const std::vector<AdRecord>& ads) {
    std::string bytes = door.read(ad_file_name(category));
    for (const AdRecord& ad : ads) bytes += stored(ad);
    door.write(ad_file_name(category), bytes);
  }

  int run() { return export_web(platform, door.dir(), options, log); }
  int run_on(const DoorDir& dir) { return export_web(platform, dir, options, log); }

  std::string site(const std::string& name) const { return out.read("site/" + name); }
  // Exports, and then the site's file.
  std::string site_after_run(const std::string& name) {
    EXPECT_EQ(run(), kUtilityDone) << diagnostics();
    return site(name);
  }
  bool site_has(const std::string& name) const { return out.exists("site/" + name); }
  std::map<std::string, std::string> site_files() const { return tree_snapshot(out.file("site")); }

  std::string diagnostics() const {
    std::string all;
    for (const std::string& line : platform.diagnostics) all += line + "\n";
    return all;
  }

  TempDir door;
  TempDir out;
  FakePlatform platform;
  RecordingLog log;
  UtilityOptions options;
};

}  // namespace zobek::test
