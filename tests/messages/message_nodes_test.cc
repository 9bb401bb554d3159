// SPDX-License-Identifier: GPL-2.0-or-later
// Messages stored by several nodes at once, each a real process holding the
// door directory's lock file as a door session does: none may be lost or
// torn, and MESSNAME.DAT must list every recipient exactly once although the
// nodes add the same names at the same moment.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "door/messages/message_files.h"
#include "shared/records.h"
#include "tests/harness/node_children.h"
#include "tests/harness/temp_dir.h"

namespace zobek::test {
namespace {

// The parent starts the children, lets them go together through the gate and reads both files back
// after the last child has exited, so it counts finished files. Eight nodes with 40 messages each
// must leave 320 records. Within a child the session lock comes first, then the gate, then the
// storing.
constexpr int kNodes = 8;
constexpr int kMessagesPerNode = 40;
const std::vector<std::string> kRecipients = {"ANN LEE", "BOB RAY", "CAROL KING", "DAVE COX"};

std::string sender_of(int node) { return "NODE " + std::to_string(node + 1); }

// The node's messages, told apart by their first line.
int store_messages(const DoorDir& dir, int node) {
  for (int n = 0; n < kMessagesPerNode; ++n) {
    MessageRecord m;
    m.recipient = kRecipients[static_cast<size_t>((node + n) % kRecipients.size())];
    m.sender = sender_of(node);
    m.date = "20261221";
    m.title = "BIKE";
    m.lines[0] = "message " + std::to_string(n);
    if (store_message(dir, m) != DoorError::kNone) return 2;
  }
  return 0;
}

TEST(MessageNodesTest, NodesStoringAtOnceLoseNoMessageAndListEachNameOnce) {
  TempDir shared;
  EXPECT_EQ(run_nodes_at_once(shared, kNodes, store_messages), std::vector<int>(kNodes, 0));

  const std::string mess = shared.read(kMessageFile);
  EXPECT_EQ(mess.size() % kMessageRecordSize, 0u) << "a torn message";
  std::map<std::string, int> copies;
  for (size_t at = 0; at + kMessageRecordSize <= mess.size(); at += kMessageRecordSize) {
    const MessageRecord m = decode_message(reinterpret_cast<const uint8_t*>(mess.data() + at));
    ++copies[m.sender + " / " + m.lines[0]];
  }
  EXPECT_EQ(mess.size() / kMessageRecordSize, static_cast<size_t>(kNodes * kMessagesPerNode));
  for (int node = 0; node < kNodes; ++node) {
    for (int n = 0; n < kMessagesPerNode; ++n) {
      const std::string key = sender_of(node) + " / message " + std::to_string(n);
      EXPECT_EQ(copies[key], 1) << key;
    }
  }

  const std::string names = shared.read(kMessageNameFile);
  EXPECT_EQ(names.size() % kNameRecordSize, 0u);
  std::map<std::string, int> listed;
  for (size_t at = 0; at + kNameRecordSize <= names.size(); at += kNameRecordSize) {
    const MessageNameRecord entry =
        decode_name(reinterpret_cast<const uint8_t*>(names.data() + at));
    EXPECT_EQ(entry.deleted, 0);
    ++listed[entry.name];
  }
  EXPECT_EQ(listed.size(), kRecipients.size());
  for (const std::string& name : kRecipients) EXPECT_EQ(listed[name], 1) << name;
}

}  // namespace
}  // namespace zobek::test
