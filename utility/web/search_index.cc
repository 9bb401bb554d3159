// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/web/search_index.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "utility/web/web_dates.h"
#include "utility/web/web_text.h"

namespace zobek {
namespace {

bool word_byte(char c) {
  const auto b = static_cast<uint8_t>(c);
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || b >= 128;
}

bool letter_or_digit(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

std::string scratch_file(const std::string& bucket) {
  return std::string(kSearchFolder) + "/w-" + bucket + ".part";
}

}  // namespace

std::vector<std::string> search_words(std::string_view plain) {
  std::vector<std::string> words;
  for (size_t i = 0; i < plain.size();) {
    if (!word_byte(plain[i])) {
      ++i;
      continue;
    }
    std::string word;
    for (; i < plain.size() && word_byte(plain[i]); ++i) {
      const char c = plain[i];
      word += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    if (word.size() >= 2) words.push_back(std::move(word));
  }
  return words;
}

std::string search_bucket(std::string_view word) {
  if (word.size() >= 2 && letter_or_digit(word[0]) && letter_or_digit(word[1])) {
    return std::string(word.substr(0, 2));
  }
  return "_";
}

void SearchIndex::start_category(const CategoryView& category) {
  category_ = category.number;
  categories_ += std::to_string(category.number) + "\t" + unmarked_text(category.name) + "\n";
}

bool SearchIndex::add(const AdRecord& ad, std::string_view id, int64_t place, std::string* error) {
  const int64_t chunk = place / kAdsPerSearchChunk;
  if (chunk != chunk_ && !chunk_lines_.empty() && !write_chunk(error)) return false;
  chunk_ = chunk;
  chunk_lines_ += std::to_string(place) + "\t" + std::string(id) + "\t" + unmarked_text(ad.title) +
                  "\t" + unmarked_text(ad.price) + "\t" +
                  unmarked_text(shown_date(ad.date, format_)) + "\n";

  std::string text = unmarked_text(ad.title);
  for (const std::string& line : ad.description) text += " " + unmarked_text(line);
  std::vector<std::string> words = search_words(text);
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  const std::string posting = "\t" + std::to_string(category_) + "." + std::to_string(place) + "\n";
  for (const std::string& word : words) {
    std::string& bucket = held_[search_bucket(word)];
    bucket += word;
    bucket += posting;
    held_bytes_ += word.size() + posting.size();
  }
  return held_bytes_ <= held_limit_ || spill(error);
}

bool SearchIndex::write_chunk(std::string* error) {
  const std::string name = std::string(kSearchFolder) + "/a-" + std::to_string(category_) + "-" +
                           std::to_string(chunk_) + ".txt";
  const bool ok = site_.write_file(name, chunk_lines_, error);
  chunk_lines_.clear();
  return ok;
}

bool SearchIndex::end_category(std::string* error) {
  const bool ok = chunk_lines_.empty() || write_chunk(error);
  chunk_ = -1;
  return ok;
}

bool SearchIndex::spill(std::string* error) {
  for (auto& [bucket, lines] : held_) {
    const bool first = spilled_.insert(bucket).second;
    if (!site_.add_to_scratch(scratch_file(bucket), lines, first, error)) return false;
  }
  held_.clear();
  held_bytes_ = 0;
  return true;
}

namespace {

// A word file cut into parts of about kWordPart bytes at line ends:
// w-XX.txt, w-XX-1.txt, w-XX-2.txt, ... The lines come in the order the
// results are shown, so a query of one word shows its first results from
// the first part.
class WordParts {
 public:
  WordParts(SiteFolder& site, std::string bucket, size_t part_size)
      : site_(site), bucket_(std::move(bucket)), part_size_(part_size) {}

  bool add(std::string_view lines, std::string* error) {
    while (!lines.empty()) {
      if (file_ == nullptr) {
        file_ = site_.open_file(word_part_file(bucket_, part_), error);
        if (file_ == nullptr) return false;
        in_part_ = 0;
      }
      // Up to the first line end at or past the part's size, or all of it.
      size_t take = lines.size();
      if (in_part_ + lines.size() > part_size_) {
        const size_t end = lines.find('\n', part_size_ > in_part_ ? part_size_ - in_part_ - 1 : 0);
        if (end != std::string_view::npos) take = end + 1;
      }
      if (!file_->add(lines.substr(0, take), error)) return false;
      in_part_ += take;
      const bool line_ended = lines[take - 1] == '\n';
      lines.remove_prefix(take);
      if (in_part_ >= part_size_ && line_ended && !close(error)) return false;
    }
    return true;
  }
  bool finish(std::string* error) { return file_ == nullptr || close(error); }

 private:
  bool close(std::string* error) {
    const bool ok = file_->finish(error);
    file_ = nullptr;
    ++part_;
    return ok;
  }

  SiteFolder& site_;
  std::string bucket_;
  size_t part_size_;
  std::unique_ptr<SiteFile> file_;
  size_t in_part_ = 0;
  int part_ = 0;
};

}  // namespace

std::string word_part_file(const std::string& bucket, int part) {
  return std::string(kSearchFolder) + "/w-" + bucket +
         (part == 0 ? std::string() : "-" + std::to_string(part)) + ".txt";
}

bool SearchIndex::finish(std::string* error) {
  for (const std::string& bucket : spilled_) held_.try_emplace(bucket);
  for (auto& [bucket, lines] : held_) {
    // What waited on the disk first, then what is held.
    WordParts parts(site_, bucket, part_size_);
    if (spilled_.count(bucket) > 0 &&
        !site_.read_scratch(scratch_file(bucket),
                            [&](std::string_view piece) { return parts.add(piece, error); },
                            error)) {
      return false;
    }
    if (!parts.add(lines, error) || !parts.finish(error)) return false;
    std::string().swap(lines);
  }
  held_.clear();
  return site_.write_file(std::string(kSearchFolder) + "/categories.txt", categories_, error);
}

}  // namespace zobek
