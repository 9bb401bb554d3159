// SPDX-License-Identifier: GPL-2.0-or-later
#include "fuzz/text_files.h"

#include "fuzz/fuzz_check.h"
#include "shared/text_reader.h"

namespace zobek::fuzz {

TextFile::TextFile(const std::string& name, std::string_view bytes) {
  memory_.add_dir("/door");
  memory_.put("/door/" + name, bytes);
}

std::vector<std::string> reference_lines(std::string_view bytes) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) end = bytes.size();
    std::string line(bytes.substr(at, end - at));
    // Done before the cut: cutting first could leave a CR from inside a longer line at the end,
    // and drop it.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > TextReader::kMaxLine) line.resize(TextReader::kMaxLine);
    lines.push_back(line);
    // After a final LF this equals the size, so "A" and LF give one line, not two.
    at = end + 1;
  }
  return lines;
}

std::string across_a_chunk(std::string_view bytes, uint8_t shift) {
  constexpr size_t kChunk = 4096;
  // The file starts at 4097 - shift % 8: 0 splits the filler's CR from its LF, 1 starts the file
  // on the boundary, 7 leaves 6 of its bytes before it.
  return std::string(kChunk - 1 - shift % 8, 'x') + "\r\n" + std::string(bytes);
}

void check_as_is_and_across_a_chunk(const uint8_t* data, size_t size,
                                    void (*check)(std::string_view bytes, uint8_t fail_at)) {
  if (size == 0) return;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  check(bytes, data[0]);
  // The low 3 bits set the place, the other 5 the failing call.
  check(across_a_chunk(bytes, data[0]), data[0] >> 3);
}

void check_text_reader(std::string_view bytes) {
  TextFile file("T.TXT", bytes);
  TextReader reader;
  FUZZ_CHECK(reader.open(file.dir(), "T.TXT"), "open");
  const std::vector<std::string> expected = reference_lines(bytes);
  std::string line;
  size_t n = 0;
  for (;; ++n) {
    const TextReader::Result got = reader.read_line(&line);
    FUZZ_CHECK(got != TextReader::Result::kError, "a read error");
    if (got == TextReader::Result::kEnd) break;
    FUZZ_CHECK(n < expected.size(), "a line more than the " + std::to_string(expected.size()));
    FUZZ_CHECK(line == expected[n], "line " + std::to_string(n + 1) + " read as \"" + shown(line) +
                                        "\", written \"" + shown(expected[n]) + "\"");
  }
  FUZZ_CHECK(n == expected.size(),
             std::to_string(n) + " lines read of " + std::to_string(expected.size()));
  FUZZ_CHECK(reader.read_line(&line) == TextReader::Result::kEnd, "a line after the end");
}

}  // namespace zobek::fuzz
