#include "utility/net/net_run.h"

#include <algorithm>

#include "shared/text.h"
#include "shared/text_reader.h"

namespace zobek {
namespace {

constexpr size_t kColourLength = 4;
constexpr size_t kMaxCategoryName = 33;

uint64_t fnv1a(const uint8_t* bytes, size_t n, size_t skip_from, size_t skip_to) {
  uint64_t h = 14695981039346656037ULL;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t b = i >= skip_from && i < skip_to ? 0 : bytes[i];
    h = (h ^ b) * 1099511628211ULL;
  }
  return h;
}

}  // namespace

bool read_category_names(const DoorDir& dir, CategoryNames* names) {
  names->fill("");
  TextReader reader;
  if (!reader.open(dir, kCategoryFile)) return false;
  std::string line;
  for (int n = 1; n <= kCategoryCount; ++n) {
    const TextReader::Result got = reader.read_line(&line);
    if (got == TextReader::Result::kError) return false;
    if (got == TextReader::Result::kEnd) break;
    // As the door reads the line: the sysop's three characters and the day
    // count up to the first comma, a colour code, then the name.
    trim_left(line);
    const size_t comma = line.find(',');
    if (comma != std::string::npos) line.erase(0, comma + 1);
    trim_left(line);
    line.erase(0, std::min(kColourLength, line.size()));
    trim_left(line);
    trim_right(line);
    (*names)[static_cast<size_t>(n)] = line.substr(0, kMaxCategoryName);
  }
  return reader.close();
}

int category_of_name(const CategoryNames& names, std::string_view name) {
  if (name.empty()) return 0;
  for (int n = 1; n <= kCategoryCount; ++n) {
    if (same_ignoring_case(names[static_cast<size_t>(n)], name)) return n;
  }
  return 0;
}

uint64_t ad_digest(const uint8_t* record) {
  return fnv1a(record, kAdRecordSize, kAdDeletedOffset, kAdDeletedOffset + 1);
}

uint64_t message_digest(const uint8_t* record) {
  return fnv1a(record, kMessageRecordSize, kMsgDeletedOffset, kMessageRecordSize);
}

}  // namespace zobek
