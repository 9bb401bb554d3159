// SPDX-License-Identifier: GPL-2.0-or-later
// Shared by the targets of the sysop's text files (ZOBEK.CNF, CATEGORY.DAT,
// PEOPLE.FIL): the file on the in-memory file system, maybe with a read
// that fails, and the lines a reader must find in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shared/door_dir.h"
#include "tests/harness/faulty_file_system.h"
#include "tests/harness/memory_file_system.h"

namespace zobek::fuzz {

// One file of the door directory.
class TextFile {
 public:
  TextFile(const std::string& name, std::string_view bytes);
  const DoorDir& dir() const { return dir_; }
  // Fails the nth read of the file from now on (0: none); whether that
  // happened is failed().
  void fail_read(int64_t n) { faulty_.fail_call(test::FsCall::kRead, n); }
  bool failed() const { return faulty_.failed(); }

 private:
  test::MemoryFileSystem memory_;
  test::FaultyFileSystem faulty_{memory_};
  DoorDir dir_{"/door", &faulty_};
};

// The lines of a text file as the sysop wrote them: ended by LF, a CR
// before the LF dropped, the last one counting without an ending, each cut
// to 255 characters.
std::vector<std::string> reference_lines(std::string_view bytes);

// The bytes with a first line long enough to put the file's next bytes at
// the place where a reader fetches its second chunk.
std::string across_a_chunk(std::string_view bytes, uint8_t shift);

// The entry of a text file's target: the input less its first byte is the
// file, checked as it stands and again across a reader's chunk; the first
// byte picks which call fails (check's second argument) and, shifted, the
// place across the chunk. An empty input checks nothing.
void check_as_is_and_across_a_chunk(const uint8_t* data, size_t size,
                                    void (*check)(std::string_view bytes, uint8_t fail_at));

// TextReader gives the reference lines of the bytes, cut at any place of a
// chunk.
void check_text_reader(std::string_view bytes);

}  // namespace zobek::fuzz
