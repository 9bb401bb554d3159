// SPDX-License-Identifier: GPL-2.0-or-later
// The caller sees a search working: what the door shows before it opens an
// ad file has reached the caller's line by then, so on a large board the
// lit category numbers move while the files are walked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/ads/view_ads.h"
#include "platform/file_system.h"
#include "tests/ads/stored_ads.h"
#include "tests/harness/faulty_file_system.h"
#include "tests/harness/screen_assert.h"
#include "tests/harness/session_fixture.h"

namespace zobek::test {
namespace {

// Remembers, at the first opening of each ad file, the screen the caller
// had been sent by then.
class OpeningRecorder : public FaultyFileSystem {
 public:
  OpeningRecorder(const ScriptedLine& caller)
      : FaultyFileSystem(posix_file_system()), caller_(caller) {}

  std::unique_ptr<File> open_existing(const std::string& path, Access access) override {
    const std::string name = path.substr(path.rfind('/') + 1);
    if (name.size() == 8 && name.rfind("AD", 0) == 0 && name.substr(4) == ".dat" &&
        (openings.empty() || openings.back().name != name)) {
      openings.push_back({name, caller_.screen()});
    }
    return FaultyFileSystem::open_existing(path, access);
  }

  struct Opening {
    std::string name;
    VirtualScreen caller_saw;
  };
  std::vector<Opening> openings;

 private:
  const ScriptedLine& caller_;
};

TEST_F(SessionTest, EachLitNumberReachesTheCallerBeforeItsFileIsOpened) {
  for (int n = 1; n <= kCategoryCount; ++n) {
    s.categories[n].name = "CATEGORY " + std::to_string(n);
    write_ads(started.door, n, {test_ad("JANE ROE", "Lamp")});
  }
  OpeningRecorder fs(caller());
  const DoorDir recorded(started.door.path(), &fs);
  DoorSession session{kit(), recorded};
  session.categories = s.categories;
  // All categories, the keyword "sofa", which no ad holds.
  caller().type("Ksofa\r").type("\r");
  view_ads(session);

  ASSERT_EQ(fs.openings.size(), static_cast<size_t>(kCategoryCount));
  for (int n = 1; n <= kCategoryCount; ++n) {
    const OpeningRecorder::Opening& o = fs.openings[static_cast<size_t>(n - 1)];
    SCOPED_TRACE(o.name);
    EXPECT_EQ(o.name, ad_file_name(n));
    EXPECT_SCREEN(o.caller_saw, 56, 10, "SEARCHING!", "@X0A");
    EXPECT_SCREEN(o.caller_saw, 1, n, two_places(n) + ".", "@X09");
    if (n > 1) {
      EXPECT_SCREEN(o.caller_saw, 1, n - 1, two_places(n - 1) + ".", "@X0F");
    }
  }
  EXPECT_NE(caller().sent.find("NO RECORDS FOUND!!"), std::string::npos);
}

}  // namespace
}  // namespace zobek::test
