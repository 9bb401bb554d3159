// SPDX-License-Identifier: GPL-2.0-or-later
// The packet reader of the network exchange, on any file a peer's mailer
// may leave in the inbound.
//
// Properties: the same header, messages and end however the file system
// hands the bytes over (a few at a time or all at once); a message field is
// never longer than the hard limits; what was read, written again by the
// packet writer, reads back the same (names and subject cut to their
// widths, the password in upper case, the header as type 2+).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "tests/harness/memory_file_system.h"
#include "utility/net/packet.h"

namespace zobek::fuzz {
namespace {

// Hands over at most `step` bytes a read.
class TrickleFile : public File {
 public:
  TrickleFile(std::unique_ptr<File> base, size_t step) : base_(std::move(base)), step_(step) {}
  int64_t read_at(int64_t offset, uint8_t* buf, size_t n) override {
    return base_->read_at(offset, buf, std::min(n, step_));
  }
  bool write_at(int64_t offset, const uint8_t* buf, size_t n) override {
    return base_->write_at(offset, buf, n);
  }
  int64_t size() override { return base_->size(); }
  bool sync() override { return base_->sync(); }
  void start_sync(int64_t offset, int64_t n) override { base_->start_sync(offset, n); }
  bool truncate(int64_t size) override { return base_->truncate(size); }
  bool close() override { return base_->close(); }
  LockResult lock(int64_t offset, int64_t length, LockMode mode, bool wait) override {
    return base_->lock(offset, length, mode, wait);
  }
  bool unlock(int64_t offset, int64_t length) override { return base_->unlock(offset, length); }
  bool lock_holder(int64_t offset, int64_t length, LockMode mode, LockHolder* holder) override {
    return base_->lock_holder(offset, length, mode, holder);
  }

 private:
  std::unique_ptr<File> base_;
  size_t step_;
};

// The outcome of one pass over a file. A refused file keeps kBroken in last and no messages, so
// two refusals compare equal.
struct Read {
  bool opened = false;
  PacketHeader header;
  std::vector<PackedMessage> messages;
  PacketReader::Result last = PacketReader::Result::kBroken;
  std::string why;
};

// Collects messages until next() answers something other than kMessage. That answer stays in last,
// so the messages before a break are kept along with the break itself.
Read read_packet(File& file) {
  Read r;
  PacketReader reader(file);
  r.opened = reader.open(&r.header, &r.why);
  if (!r.opened) return r;
  for (;;) {
    // A new message each turn, because the one before was moved into the list.
    PackedMessage m;
    r.last = reader.next(&m, &r.why);
    if (r.last != PacketReader::Result::kMessage) break;
    r.messages.push_back(std::move(m));
  }
  return r;
}

bool same_time(const WallTime& a, const WallTime& b) {
  return a.date.year == b.date.year && a.date.month == b.date.month && a.date.day == b.date.day &&
         a.hour == b.hour && a.minute == b.minute && a.second == b.second;
}

// The over_long flag counts too, so two reads of the same bytes must agree on it.
bool same_message(const PackedMessage& a, const PackedMessage& b) {
  return a.origin == b.origin && a.destination == b.destination && a.attribute == b.attribute &&
         a.date_time == b.date_time && a.to == b.to && a.from == b.from && a.subject == b.subject &&
         a.text == b.text && a.over_long == b.over_long;
}

// For a refused file the text ends in "broken: " and the reason open() gave, since last was never
// set.
std::string described(const Read& r) {
  return std::string(r.opened ? "opened" : "refused") + ", " + std::to_string(r.messages.size()) +
         " messages, " +
         (r.last == PacketReader::Result::kEnd ? std::string("the end") : "broken: " + r.why);
}

}  // namespace
}  // namespace zobek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zobek;
  using namespace zobek::fuzz;
  test::MemoryFileSystem fs;
  fs.add_dir("/p");
  fs.put("/p/IN.PKT", std::string(reinterpret_cast<const char*>(data), size));

  std::unique_ptr<File> whole_file = fs.open_existing("/p/IN.PKT", FileSystem::Access::kRead);
  const Read whole = read_packet(*whole_file);
  // The step runs from 1 to 7 and follows from the size, so no input byte is spent on it: 20 bytes
  // give 1 + 6 = 7, 21 bytes give 1.
  TrickleFile trickle(fs.open_existing("/p/IN.PKT", FileSystem::Access::kRead), 1 + size % 7);
  const Read trickled = read_packet(trickle);
  // The counts are compared before the loop below, which indexes the trickled messages by the
  // other read's count.
  FUZZ_CHECK(trickled.opened == whole.opened && trickled.last == whole.last &&
                 trickled.messages.size() == whole.messages.size(),
             "a few bytes a read: " + described(trickled) + "; all at once: " + described(whole));
  for (size_t i = 0; i < whole.messages.size(); ++i) {
    FUZZ_CHECK(same_message(trickled.messages[i], whole.messages[i]),
               "message " + std::to_string(i) + " read a few bytes at a time differs");
  }
  // Only a refused file stops here. One that opened and broke later goes on with the messages read
  // before the break.
  if (!whole.opened) return 0;

  // Written again and read back.
  std::unique_ptr<File> out = fs.create_truncated("/p/OUT.PKT");
  PacketWriter writer(*out, whole.header);
  for (const PackedMessage& m : whole.messages) FUZZ_CHECK(writer.add(m), "add");
  FUZZ_CHECK(writer.finish(), "finish");
  // Reads through the same open file; reads name their offset, so nothing has to be rewound after
  // finish().
  const Read again = read_packet(*out);
  // The end must be kEnd here even if the input's was broken, because the writer was given whole
  // messages only.
  FUZZ_CHECK(again.opened && again.last == PacketReader::Result::kEnd &&
                 again.messages.size() == whole.messages.size(),
             "written again: " + described(again));
  const PacketHeader& h = whole.header;
  const PacketHeader& h2 = again.header;
  // The password "secretword" must come back as "SECRETWO", and type2plus must be set whatever the
  // input's header had.
  FUZZ_CHECK(h2.origin == h.origin && h2.destination == h.destination &&
                 same_time(h2.time, h.time) && h2.type2plus &&
                 h2.password == upper(h.password).substr(0, 8),
             "the header written again: origin " + h2.origin.text() + " for " + h.origin.text() +
                 ", destination " + h2.destination.text() + " for " + h.destination.text() +
                 ", password " + shown(h2.password) + " for " + shown(h.password));
  for (size_t i = 0; i < whole.messages.size(); ++i) {
    // Starts from the message as first read, so whatever is not changed below (addresses,
    // attribute, text) must come back exactly.
    PackedMessage expected = whole.messages[i];
    expected.to = expected.to.substr(0, kPackedNameWidth);
    expected.from = expected.from.substr(0, kPackedNameWidth);
    expected.subject = expected.subject.substr(0, kPackedSubjectWidth);
    // A shorter or empty date stays as it is, since substr from 0 takes what there is.
    expected.date_time = expected.date_time.substr(0, 19);
    // Cleared even if the first read set it: the message written again must not be flagged.
    expected.over_long = false;
    FUZZ_CHECK(same_message(again.messages[i], expected),
               "message " + std::to_string(i) + " written again: to " +
                   shown(again.messages[i].to) + " from " + shown(again.messages[i].from) +
                   " subject " + shown(again.messages[i].subject) + " date " +
                   shown(again.messages[i].date_time));
  }
  return 0;
}
