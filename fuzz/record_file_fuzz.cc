// SPDX-License-Identifier: GPL-2.0-or-later
// The torn-tail rule of the fixed-record files, and the store that every
// append and rewrite of the door goes through, played against a model of
// the file's bytes.
//
// Input: byte 0 picks the record size (one of the data files' or 1..16),
// bytes 1..2 the length of the file as found, whose bytes follow; then
// operations, one byte each with the bytes they take: RecordFile's count,
// read, read_run, write, append, a reopen or a fresh create, and
// store_record and append_records, which may meet a failing call of the
// file system.
//
// Properties: the record count is the whole records of the file; a read
// never returns part of a record; a write lands at a record boundary no
// further than the count, and the file stays whole records plus the torn
// tail it was found with until a write at the count covers that tail; a
// store leaves the file exactly as it was or holding the new record (the
// deleted mark on disk kept), however the call it meets fails; a batch
// appended in one write is all there or none of it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "shared/door_dir.h"
#include "shared/record_file.h"
#include "shared/record_store.h"
#include "shared/records.h"
#include "tests/harness/faulty_file_system.h"
#include "tests/harness/memory_file_system.h"

namespace zobek::fuzz {
namespace {

constexpr const char* kName = "R.DAT";
constexpr const char* kPath = "/d/R.DAT";

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool done() const { return at_ >= size_; }
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  // n bytes, the input's own as far as it goes, then a pattern.
  std::string bytes(size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out.push_back(static_cast<char>(at_ < size_ ? data_[at_++] : i));
    return out;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

const uint8_t* u8(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

struct Run {
  size_t record_size = 0;
  std::string tail;   // the torn tail the file was found with
  std::string model;  // the file's bytes as they must be
  test::MemoryFileSystem memory;
  test::FaultyFileSystem faulty{memory};
  DoorDir dir{"/d", &faulty};
  RecordFile file;
  bool writable = true;

  int64_t count() const { return static_cast<int64_t>(model.size() / record_size); }

  void check_file(const char* after) {
    const std::string bytes = memory.bytes_of(kPath);
    FUZZ_CHECK(bytes == model, std::string("after ") + after + ": the file holds " +
                                   std::to_string(bytes.size()) + " bytes, the model " +
                                   std::to_string(model.size()));
    const size_t torn = model.size() % record_size;
    FUZZ_CHECK(
        torn == 0 || (torn == tail.size() && model.compare(model.size() - torn, torn, tail) == 0),
        std::string("after ") + after + ": a torn tail of " + std::to_string(torn) +
            " bytes that the file was not found with");
  }

  // The model of a write of whole records at record n.
  void model_write(int64_t n, const std::string& records) {
    const size_t at = static_cast<size_t>(n) * record_size;
    if (model.size() < at + records.size()) model.resize(at + records.size());
    model.replace(at, records.size(), records);
  }

  int64_t record_no(Input& in) {
    // Around the end, where the rules are: -1 .. count + 1.
    const uint8_t b = in.byte();
    if (b & 0x80) return static_cast<int64_t>(b & 0x7F) - 1;
    return count() - 2 + (b % 4);
  }

  void op_read(Input& in) {
    const int64_t n = record_no(in);
    std::vector<uint8_t> buf(record_size);
    const bool got = file.read(n, buf.data());
    FUZZ_CHECK(got == (n >= 0 && n < count()),
               "read of record " + std::to_string(n) + " of " + std::to_string(count()));
    if (got) {
      FUZZ_CHECK(std::memcmp(buf.data(), model.data() + n * record_size, record_size) == 0,
                 "read of record " + std::to_string(n) + ": other bytes");
    }
  }

  void op_read_run(Input& in) {
    const int64_t first = record_no(in);
    const int64_t max = in.byte() % 8;
    std::vector<uint8_t> buf(record_size * static_cast<size_t>(max) + 1);
    const int64_t got = file.read_run(first, max, buf.data());
    const int64_t expected = first < 0 ? -1 : std::clamp<int64_t>(count() - first, 0, max);
    FUZZ_CHECK(got == expected, "read_run(" + std::to_string(first) + ", " + std::to_string(max) +
                                    ") gave " + std::to_string(got) + " of " +
                                    std::to_string(count()));
    if (got > 0) {
      FUZZ_CHECK(std::memcmp(buf.data(), model.data() + first * record_size,
                             static_cast<size_t>(got) * record_size) == 0,
                 "read_run: other bytes");
    }
  }

  void op_write(Input& in, bool append) {
    const int64_t n = append ? count() : record_no(in);
    const int64_t records = append ? 1 : in.byte() % 3;
    const std::string bytes = in.bytes(record_size * static_cast<size_t>(records));
    const bool ok = append ? file.append(u8(bytes)) : file.write_run(n, records, u8(bytes));
    const bool allowed = (writable || records == 0) && n >= 0 && n <= count();
    FUZZ_CHECK(ok == allowed, "write of " + std::to_string(records) + " at " + std::to_string(n) +
                                  " of " + std::to_string(count()) +
                                  (writable ? "" : " (opened for reading)"));
    if (ok) model_write(n, bytes);
    check_file(append ? "append" : "write");
  }

  void op_reopen(Input& in) {
    const uint8_t how = in.byte() % 3;
    file.close();
    if (how == 2) {
      FUZZ_CHECK(file.create(dir, kName, record_size), "create");
      model.clear();
      tail.clear();
      writable = true;
    } else {
      writable = how == 0;
      FUZZ_CHECK(file.open(dir, kName, record_size,
                           writable ? RecordFile::Mode::kReadWrite : RecordFile::Mode::kRead),
                 "open");
    }
    check_file("reopen");
  }

  // A store with the file closed, as the door stores, maybe meeting a
  // failing call.
  void op_store(Input& in) {
    file.close();
    const int64_t n = record_no(in);
    const uint8_t fault_byte = in.byte();
    const int deleted_offset = static_cast<int>(in.byte() % (record_size + 1)) - 1;
    std::string bytes = in.bytes(record_size);
    static constexpr test::FsCall kCalls[] = {
        test::FsCall::kAny,      test::FsCall::kOpen,  test::FsCall::kRead,
        test::FsCall::kWrite,    test::FsCall::kSize,  test::FsCall::kSync,
        test::FsCall::kTruncate, test::FsCall::kClose, test::FsCall::kStat};
    static constexpr test::Fault kFaults[] = {test::Fault::kPlain, test::Fault::kShortWrite,
                                              test::Fault::kNoSpace};
    if (fault_byte & 0x80) {
      faulty.fail_call(kCalls[fault_byte % 9], 1 + (fault_byte >> 4) % 4, kFaults[fault_byte % 3]);
    }
    const bool ok = store_record(dir, kName, record_size, n, u8(bytes), deleted_offset);
    const bool failed = faulty.failed();
    std::string calls;
    for (const std::string& line : faulty.log()) calls += "\n  " + line;
    faulty.fail_call(test::FsCall::kAny, 0);

    const int64_t at = n < 0 ? count() : n;
    std::string expected = model;
    if (deleted_offset >= 0 && at < count() && bytes[deleted_offset] == 0) {
      bytes[deleted_offset] = model[static_cast<size_t>(at) * record_size + deleted_offset];
    }
    if (at <= count()) {
      const size_t offset = static_cast<size_t>(at) * record_size;
      if (expected.size() < offset + record_size) expected.resize(offset + record_size);
      expected.replace(offset, record_size, bytes);
    }
    const std::string now = memory.bytes_of(kPath);
    if (ok) {
      FUZZ_CHECK(at <= count(), "a store beyond the count succeeded");
      FUZZ_CHECK(now == expected, "a store that succeeded left other bytes; its calls:" + calls);
      model = expected;
    } else {
      FUZZ_CHECK(failed || at > count(), "a store at " + std::to_string(at) + " of " +
                                             std::to_string(count()) +
                                             " failed with no failing call");
      FUZZ_CHECK(now == model, "a failed store left the file changed; its calls:" + calls);
    }
    check_file("store");
    writable = true;
    FUZZ_CHECK(file.open(dir, kName, record_size, RecordFile::Mode::kReadWrite), "reopen");
  }

  // A batch appended in one write, maybe meeting a failing call: the
  // records at the true end, or the file's records as they were (a torn
  // tail it went over stays no record) and its size; a close that fails
  // after the sync leaves the records in place.
  void op_append_batch(Input& in) {
    file.close();
    const size_t records = 1 + in.byte() % 3;
    const uint8_t fault_byte = in.byte();
    const std::string bytes = in.bytes(record_size * records);
    static constexpr test::FsCall kCalls[] = {
        test::FsCall::kAny,  test::FsCall::kOpen,     test::FsCall::kWrite, test::FsCall::kSize,
        test::FsCall::kSync, test::FsCall::kTruncate, test::FsCall::kClose, test::FsCall::kStat};
    if (fault_byte & 0x80) {
      faulty.fail_call(kCalls[fault_byte % 8], 1 + (fault_byte >> 4) % 3,
                       fault_byte & 0x08 ? test::Fault::kShortWrite : test::Fault::kNoSpace);
    }
    int64_t first = -2;
    const bool ok = append_records(dir, kName, record_size, u8(bytes), records, &first);
    const bool failed = faulty.failed();
    std::string calls;
    for (const std::string& line : faulty.log()) calls += "\n  " + line;
    const bool close_failed =
        calls.find("close " + std::string(kPath) + "  <- FAILS") != std::string::npos;
    faulty.fail_call(test::FsCall::kAny, 0);
    std::string appended = model.substr(0, static_cast<size_t>(count()) * record_size) + bytes;
    const std::string now = memory.bytes_of(kPath);
    if (ok) {
      FUZZ_CHECK(now == appended && first == count(),
                 "a batch that succeeded left other bytes; its calls:" + calls);
      model = appended;
      tail.clear();
    } else if (close_failed && now == appended) {
      model = appended;
      tail.clear();
    } else {
      FUZZ_CHECK(failed, "a batch failed with no failing call");
      const size_t whole = static_cast<size_t>(count()) * record_size;
      FUZZ_CHECK(now.size() == model.size() && now.compare(0, whole, model, 0, whole) == 0,
                 "a failed batch left the records changed; its calls:" + calls);
      model = now;  // the torn tail it went over may hold its bytes now
      tail = model.substr(whole);
    }
    check_file("batch");
    writable = true;
    FUZZ_CHECK(file.open(dir, kName, record_size, RecordFile::Mode::kReadWrite), "reopen");
  }
};

}  // namespace
}  // namespace zobek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zobek;
  fuzz::Input in(data, size);
  fuzz::Run run;
  static constexpr size_t kSizes[] = {kAdRecordSize, kMessageRecordSize, kNameRecordSize,
                                      kDeletionFlagsSize};
  const uint8_t pick = in.byte();
  run.record_size = pick & 0x80 ? kSizes[pick % 4] : 1 + pick % 16;
  const size_t length = (in.byte() | (in.byte() << 8)) % (run.record_size * 4 + 64);
  run.model = in.bytes(length);
  run.tail = run.model.substr(run.model.size() - run.model.size() % run.record_size);
  if (!run.memory.add_dir("/d") || !run.memory.put(fuzz::kPath, run.model)) return 0;
  FUZZ_CHECK(run.file.open(run.dir, fuzz::kName, run.record_size, RecordFile::Mode::kReadWrite),
             "open");
  for (int ops = 0; !in.done() && ops < 64; ++ops) {
    switch (in.byte() % 8) {
      case 0:
        FUZZ_CHECK(run.file.count() == run.count(), "count " + std::to_string(run.file.count()));
        break;
      case 1:
        run.op_read(in);
        break;
      case 2:
        run.op_read_run(in);
        break;
      case 3:
        run.op_write(in, false);
        break;
      case 4:
        run.op_write(in, true);
        break;
      case 5:
        run.op_reopen(in);
        break;
      case 6:
        run.op_store(in);
        break;
      case 7:
        run.op_append_batch(in);
        break;
    }
  }
  return 0;
}
