// SPDX-License-Identifier: GPL-2.0-or-later
// ZOBEKNET.DB's ads of a category read a batch at a time, as the alignment
// after a compaction reads them: each once, in record order, rows of one
// record number (which no run leaves, but a damaged database may hold)
// split over two batches included, and the batches unmoved by the rows
// written between them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/harness/temp_dir.h"
#include "utility/net/net_state.h"

namespace zobek::test {
namespace {

TEST(NetStateBatchesTest, EachAdOfTheCategoryComesOnceInRecordOrder) {
  TempDir dir;
  std::unique_ptr<NetState> state;
  std::string error;
  ASSERT_EQ(NetState::open(dir.file("ZOBEKNET.DB"), 7, &state, &error), NetState::Open::kOpened)
      << error;
  ASSERT_TRUE(state->begin());
  const struct {
    const char* id;
    int category;
    int64_t record_no;
  } rows[] = {{"e", 2, 3}, {"a", 2, 0}, {"c", 2, 1}, {"b", 2, 1}, {"gone", 2, -1},
              {"d", 2, 2}, {"other", 3, 1}};
  for (const auto& r : rows) {
    AdRow row;
    row.net_id = r.id;
    row.category = r.category;
    row.record_no = r.record_no;
    ASSERT_TRUE(state->put_ad(row)) << state->error();
  }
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

}  // namespace
}  // namespace zobek::test
