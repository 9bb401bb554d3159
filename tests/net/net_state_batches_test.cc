// SPDX-License-Identifier: GPL-2.0-or-later
// ZOBEKNET.DB's ads of a category read a batch at a time, as the alignment
// after a compaction and the export's walk beside the file read them: each
// once, in record order, rows of one record number (which no run leaves,
// but a damaged database may hold) split over two batches included, and
// the batches unmoved by the rows written between them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/harness/temp_dir.h"
#include "utility/net/category_rows.h"
#include "utility/net/net_state.h"

namespace zobek::test {
namespace {

// A fresh database holding plain rows of those ids, categories and places.
struct PlainRow {
  const char* id;
  int category;
  int64_t record_no;
};
std::unique_ptr<NetState> state_with(const TempDir& dir, const std::vector<PlainRow>& rows) {
  std::unique_ptr<NetState> state;
  std::string error;
  EXPECT_EQ(NetState::open(dir.file("ZOBEKNET.DB"), 7, &state, &error), NetState::Open::kOpened)
      << error;
  if (state == nullptr || !state->begin()) return nullptr;
  for (const PlainRow& r : rows) {
    AdRow row;
    row.net_id = r.id;
    row.category = r.category;
    row.record_no = r.record_no;
    EXPECT_TRUE(state->put_ad(row)) << state->error();
  }
  return state;
}

TEST(NetStateBatchesTest, EachAdOfTheCategoryComesOnceInRecordOrder) {
  TempDir dir;
  const std::unique_ptr<NetState> state =
      state_with(dir, {{"e", 2, 3}, {"a", 2, 0}, {"c", 2, 1}, {"b", 2, 1}, {"gone", 2, -1},
                       {"d", 2, 2}, {"other", 3, 1}});
  ASSERT_NE(state, nullptr);
  std::vector<std::string> got;
  int64_t after_no = 0;
  std::string after_id;
  for (int batches = 0; batches < 10; ++batches) {
    std::vector<AdRow> batch;
    ASSERT_TRUE(state->ads_in_category_after(2, after_no, after_id, 2, &batch)) << state->error();
    if (batch.empty()) break;
    for (const AdRow& row : batch) got.push_back(row.net_id);
    after_no = batch.back().record_no;
    after_id = batch.back().net_id;
    // What the alignment writes between batches: rows moved down.
    ASSERT_TRUE(state->move_ad(batch.front().net_id, batch.front().record_no - 1));
  }
  EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  ASSERT_TRUE(state->commit());
}

TEST(CategoryRowsTest, EachRecordFindsItsRowWhateverTheBatch) {
  for (int64_t batch : {1, 2, 3, 1024}) {
    SCOPED_TRACE(batch);
    TempDir dir;
    const std::unique_ptr<NetState> state =
        state_with(dir, {{"a", 2, 0}, {"c", 2, 2}, {"b", 2, 2}, {"gone", 2, -1}, {"e", 2, 6},
                         {"other", 3, 3}, {"f", 2, 9}});
    ASSERT_NE(state, nullptr);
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
