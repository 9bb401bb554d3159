// SPDX-License-Identifier: GPL-2.0-or-later
// The export's walk of a category's rows beside its file: the row of each
// record found whatever the batch size, the first by id where two claim one
// record, and rows written behind the walk (new ads at records passed)
// taken for none of the records ahead.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/harness/temp_dir.h"
#include "utility/net/category_rows.h"
#include "utility/net/net_state.h"

namespace zobek::test {
namespace {

TEST(CategoryRowsTest, EachRecordFindsItsRowWhateverTheBatch) {
  for (int64_t batch : {1, 2, 3, 1024}) {
    SCOPED_TRACE(batch);
    TempDir dir;
    std::unique_ptr<NetState> state;
    std::string error;
    ASSERT_EQ(NetState::open(dir.file("ZOBEKNET.DB"), 7, &state, &error),
              NetState::Open::kOpened)
        << error;
    ASSERT_TRUE(state->begin());
    const struct {
      const char* id;
      int category;
      int64_t record_no;
    } rows[] = {{"a", 2, 0}, {"c", 2, 2}, {"b", 2, 2}, {"gone", 2, -1},
                {"e", 2, 6}, {"other", 3, 3}, {"f", 2, 9}};
    for (const auto& r : rows) {
      AdRow row;
      row.net_id = r.id;
      row.category = r.category;
      row.record_no = r.record_no;
      ASSERT_TRUE(state->put_ad(row)) << state->error();
    }
    CategoryRows walk(*state, 2, batch);
    std::vector<std::string> got;
    for (int64_t n = 0; n < 11; ++n) {
      AdRow* row = nullptr;
      ASSERT_TRUE(walk.at(n, &row)) << state->error();
      got.push_back(row == nullptr ? "-" : row->net_id);
      if (row == nullptr) {
        // A new ad exported at this record, as the export does.
        AdRow fresh;
        fresh.net_id = "new" + std::to_string(n);
        fresh.category = 2;
        fresh.record_no = n;
        ASSERT_TRUE(state->put_ad(fresh)) << state->error();
      }
    }
    EXPECT_EQ(got, (std::vector<std::string>{"a", "-", "b", "-", "-", "-", "e", "-", "-", "f",
                                             "-"}));
    ASSERT_TRUE(state->commit());
  }
}

}  // namespace
}  // namespace zobek::test
