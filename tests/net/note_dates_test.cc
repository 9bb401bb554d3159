// SPDX-License-Identifier: GPL-2.0-or-later
// The network message's text gives the date an ad was placed in the board's
// format; the ZOBEK control line keeps its own form, so a board of another
// format reads the ad's date the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "utility/net/message_text.h"
#include "utility/net/zobek_note.h"

namespace zobek {
namespace {

TEST(NoteDatesTest, TheTextFollowsTheFormatAndTheControlLineDoesNot) {
  const struct {
    DateFormat format;
    const char* placed;
  } cases[] = {
      {DateFormat::kMdy, "Placed:   03/01/2026"},
      {DateFormat::kDmy, "Placed:   01/03/2026"},
      {DateFormat::kYmd, "Placed:   2026-03-01"},
  };
  AdNote note;
  note.kind = NoteKind::kAd;
  note.net_id = "2:250/1 0000beef";
  note.date = "20260301";
  note.category = "FOR SALE";
  note.title = "Red bike";
  note.price = "25";
  note.lines = {"Fast", "", "", "", "", ""};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.placed);
    const std::vector<std::string> body = note_body(note, c.format);
    EXPECT_NE(std::find(body.begin(), body.end(), c.placed), body.end());
    const FtnText text = parse_ftn_text(build_ftn_text("A", {note_kludge(note)}, body));
    std::string why;
    const std::optional<AdNote> got = read_note(text, note.title, &why);
    ASSERT_TRUE(got) << why;
    EXPECT_EQ(got->date, "20260301");
  }
}

}  // namespace
}  // namespace zobek
