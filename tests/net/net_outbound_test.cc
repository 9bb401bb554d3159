// SPDX-License-Identifier: GPL-2.0-or-later
// What the export leaves in the mailer's outbound, whatever happens on the
// way: names two boards never share, packets no larger than the hub takes,
// busy flags that no kill or crash leaves in the way for ever, and a power
// cut at any step of the flag, the packet, the bundle and the file list
// after which the next run sends every ad exactly once.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "shared/records.h"
#include "tests/harness/faulty_file_system.h"
#include "tests/harness/record_bytes.h"
#include "tests/net/net_board.h"
#include "utility/common/exit_status.h"
#include "utility/net/net_state.h"
#include "utility/net/zip_bundle.h"

namespace zobek::test {
namespace {

std::string ad_record(const std::string& seller, const std::string& title) {
  AdRecord ad;
  ad.seller = seller;
  ad.date = "20261220";
  ad.title = title;
  ad.price = "10";
  ad.description[0] = "first line";
  return stored(ad);
}

void place_ads(NetBoard& b, int count, const std::string& seller = "JOHN DOE") {
  std::string file;
  for (int i = 0; i < count; ++i) file += ad_record(seller, "Ad " + std::to_string(1000 + i));
  b.home.door.write(ad_file_name(3), file);
}

// The packets' bytes of one file the mailer was handed: a packet as it is,
// a bundle unpacked.
std::vector<std::string> packets_of(const std::string& path) {
  if (path.size() > 4 && path.substr(path.size() - 4) == ".pkt") {
    TempDir none;
    std::string bytes;
    auto file = posix_file_system().open_existing(path, FileSystem::Access::kRead);
    if (file == nullptr) return {};
    bytes.resize(static_cast<size_t>(file->size()));
    file->read_at(0, reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
    return {bytes};
  }
  TempDir unpacked;
  std::vector<std::string> names;
  BundleEntrySink sink;
  sink.make = [&](const std::string& name, std::string* p) {
    *p = unpacked.file(name);
    names.push_back(name);
    return posix_file_system().create_truncated(*p);
  };
  std::string why;
  FileFailure failure;
  EXPECT_TRUE(read_zip_bundle(posix_file_system(), path, sink, &why, &failure)) << why;
  std::vector<std::string> out;
  for (const std::string& n : names) out.push_back(unpacked.read(n));
  return out;
}

// What the mailer would send: every file of the .flo, and of each the
// titles of the ads it holds (title -> times sent).
std::map<std::string, int> sent_titles(const NetBoard& b, std::vector<std::string>* files) {
  std::map<std::string, int> titles;
  const std::string list = b.mail.read("out/00fa0001.flo");
  EXPECT_EQ(list.find("\n#"), std::string::npos) << "every file is sent, then deleted";
  for (const std::string& path : listed_paths(list)) {
    if (path.size() > 11 && path.substr(path.size() - 11) == "/readme.txt") continue;
    if (files != nullptr) files->push_back(path);
    for (const std::string& bytes : packets_of(path)) {
      TempDir tmp;
      tmp.write("p", bytes);
      auto file = posix_file_system().open_existing(tmp.file("p"), FileSystem::Access::kRead);
      PacketReader reader(*file);
      PacketHeader h;
      std::string why;
      EXPECT_TRUE(reader.open(&h, &why)) << path << ": " << why;
      PackedMessage m;
      PacketReader::Result r;
      while ((r = reader.next(&m, &why)) == PacketReader::Result::kMessage) ++titles[m.subject];
      EXPECT_EQ(r, PacketReader::Result::kEnd) << path << ": " << why;
    }
  }
  return titles;
}

TEST(NetOutboundTest, TwoBoardsExportingInTheSameSecondNeverShareAName) {
  // Both boards' clocks stand at the same second; the ads are of the same
  // size, so the packets are too.
  NetBoard one, two;
  two.write_settings({});
  two.home.door.write_lines(
      "ZOBEKNET.CFG", {"address = 2:250/3", "uplink = 2:250/1", "password = Zobek1",
                       "outbound = " + one.mail.file("out"), "inbound = " + two.mail.file("in")});
  place_ads(one, 3);
  place_ads(two, 3);
  ASSERT_EQ(one.net(), kUtilityDone) << ::testing::PrintToString(one.platform.diagnostics);
  ASSERT_EQ(two.net(), kUtilityDone) << ::testing::PrintToString(two.platform.diagnostics);
  std::vector<std::string> files;
  sent_titles(one, &files);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_NE(files[0], files[1]);
  for (const std::string& f : files) {
    const std::string name = f.substr(f.rfind('/') + 1);
    EXPECT_EQ(name.size(), 12u) << name;
    EXPECT_EQ(name.substr(8), ".pkt");
  }
  // And two boards in folders of their own pick different names too.
  NetBoard three, four;
  four.home.door.write_lines(
      "ZOBEKNET.CFG", {"address = 2:250/3", "uplink = 2:250/1", "password = Zobek1",
                       "outbound = " + four.mail.file("out"), "inbound = " + four.mail.file("in")});
  place_ads(three, 3);
  place_ads(four, 3);
  ASSERT_EQ(three.net(), kUtilityDone);
  ASSERT_EQ(four.net(), kUtilityDone);
  std::vector<std::string> a, c;
  sent_titles(three, &a);
  sent_titles(four, &c);
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(c.size(), 1u);
  EXPECT_NE(a[0].substr(a[0].rfind('/')), c[0].substr(c[0].rfind('/')));
}

TEST(NetOutboundTest, AnExportIsSplitIntoPacketsNoLargerThanMaxPacketKb) {
  NetBoard b;
  b.write_settings({"max_packet_kb = 16"});
  place_ads(b, 120);
  ASSERT_EQ(b.net(), kUtilityDone) << ::testing::PrintToString(b.platform.diagnostics);
  std::vector<std::string> files;
  const std::map<std::string, int> titles = sent_titles(b, &files);
  EXPECT_GT(files.size(), 2u);
  for (const std::string& f : files) EXPECT_LE(packets_of(f)[0].size(), 16u * 1024) << f;
  EXPECT_EQ(titles.size(), 120u);
  for (const auto& [title, times] : titles) EXPECT_EQ(times, 1) << title;
  // Each packet is logged once it is committed, and its ads with it.
  EXPECT_TRUE(b.log.has("net: ad exported "));
  EXPECT_TRUE(b.log.has("sent 120 new ads"));
}

TEST(NetOutboundTest, ABusyFlagInTheWayIsTakenOnlyWhenItIsOursOrAnOldEmptyOne) {
  struct Case {
    const char* name;
    std::string flag;  // what the flag holds
    bool old;          // changed over ten minutes ago
    int status;
    bool exported;
  };
  const Case cases[] = {
      {"the mailer's, fresh", "4242\n", false, kUtilityBusy, false},
      {"the mailer's, old", "4242\n", true, kUtilityBusy, false},
      {"empty, fresh (a writer at its first byte)", "", false, kUtilityBusy, false},
      {"empty, old (a crash)", "", true, kUtilityNotice, true},
      {"ours, of a killed run", "zobekutl --net 999999\n", false, kUtilityDone, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NetBoard b;
    place_ads(b, 1);
    b.mail.write("out/00fa0001.bsy", c.flag);
    if (c.old) b.mail.age("out/00fa0001.bsy", 11 * 60);
    EXPECT_EQ(b.net(), c.status) << ::testing::PrintToString(b.platform.diagnostics);
    EXPECT_EQ(sent_titles(b, nullptr).size(), c.exported ? 1u : 0u);
    EXPECT_EQ(b.mail.exists("out/00fa0001.bsy"), !c.exported);
    EXPECT_EQ(b.log.has("an empty or unreadable busy flag older than 10 minutes taken"),
              c.status == kUtilityNotice);
  }
}

TEST(NetOutboundTest, AnOlderVersionsPacketIsHandedOverAndOtherTempFilesAreLeftAlone) {
  NetBoard b;
  // An older version recorded a packet and was killed before handing it
  // over: its temp name was the bare stem with ".tmp".
  {
    std::unique_ptr<NetState> state;
    std::string error;
    ASSERT_EQ(NetState::open(b.home.door.file("ZOBEKNET.DB"), 1, &state, &error),
              NetState::Open::kOpened)
        << error;
    ASSERT_TRUE(state->begin() && state->add_packet("0000abcd") && state->commit());
  }
  const std::string packet = packet_of({}, "ZOBEK1", kBoard, kHub);
  b.mail.write("out/0000abcd.tmp", packet);
  // Another program's temp file of the same form is none of ours.
  b.mail.write("out/12345678.tmp", "someone else's");
  ASSERT_EQ(b.net(), kUtilityDone) << ::testing::PrintToString(b.platform.diagnostics);
  EXPECT_EQ(b.mail.read("out/0000abcd.pkt"), packet);
  EXPECT_NE(b.mail.read("out/00fa0001.flo").find("^" + b.mail.file("out/0000abcd.pkt")),
            std::string::npos);
  EXPECT_EQ(b.mail.read("out/12345678.tmp"), "someone else's");
}

// A power cut at each file call of an export (the flag, the packet, the
// bundle, the list), then the next run: every ad goes out exactly once and
// no flag is left to hold the export back.
TEST(NetOutboundTest, APowerCutAtAnyStepLeavesTheNextRunToSendEveryAdOnce) {
  for (const char* packer : {"none", "zip"}) {
    for (const bool listed : {false, true}) {
      SCOPED_TRACE(std::string("packer = ") + packer +
                   (listed ? ", the list there already" : ", a new list"));
      const auto lay_out = [&](NetBoard& b) {
        b.write_settings({std::string("packer = ") + packer, "max_packet_kb = 16"});
        place_ads(b, 60);
        // The mailer may have a file to send already: the list is not new.
        b.mail.write("out/readme.txt", "hello");
        if (listed) b.mail.write("out/00fa0001.flo", "^" + b.mail.file("out/readme.txt") + "\r\n");
      };
      int64_t total = 0;
      {
        NetBoard b;
        lay_out(b);
        FaultyFileSystem counting(posix_file_system());
        ASSERT_EQ(b.net_on(DoorDir(b.home.door.path(), &counting)), kUtilityDone);
        total = counting.calls(FsCall::kAny);
      }
      for (int64_t n = 1; n <= total + 1; ++n) {
        NetBoard b;
        lay_out(b);
        FaultyFileSystem faulty(posix_file_system());
        faulty.crash_at(b.mail.file("out"), n);
        b.net_on(DoorDir(b.home.door.path(), &faulty));
        faulty.lose_unsynced();
        SCOPED_TRACE("power cut at call " + std::to_string(n) + " of " + std::to_string(total));
        ASSERT_EQ(b.net(), kUtilityDone) << ::testing::PrintToString(b.platform.diagnostics);
        std::vector<std::string> files;
        const std::map<std::string, int> titles = sent_titles(b, &files);
        ASSERT_EQ(titles.size(), 60u);
        for (const auto& [title, times] : titles) EXPECT_EQ(times, 1) << title;
        EXPECT_FALSE(b.mail.exists("out/00fa0001.bsy"));
        if (listed) {
          EXPECT_EQ(b.mail.read("out/00fa0001.flo").find("^" + b.mail.file("out/readme.txt")), 0u);
        }
        for (const std::string& f : files) {
          EXPECT_EQ(f.substr(f.size() - 4) == ".pkt", std::string(packer) == "none") << f;
        }
      }
    }
  }
}

}  // namespace
}  // namespace zobek::test
