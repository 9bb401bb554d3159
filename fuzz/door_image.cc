// SPDX-License-Identifier: GPL-2.0-or-later
#include "fuzz/door_image.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "shared/civil_date.h"
#include "shared/text.h"
#include "tests/harness/kit_fixture.h"

namespace zobek::fuzz {
namespace {

// Counts only at the start of a line. The searches in apply_sections spell it out with a newline
// in front, so a change here must be made there too.
constexpr std::string_view kMarker = "~~~ ";
constexpr size_t kMaxName = 40;

std::string lines(std::initializer_list<std::string> text) {
  std::string out;
  for (const std::string& line : text) out += line + "\r\n";
  return out;
}

// A screen that clears and shows its name at the bottom row.
std::string screen(const std::string& name) {
  return "\x1b[2J@X0F" + name + "\x1b[25;1H" + name + "\x1b[1;1H";
}

// Writes the date only when all of it is valid, so a bad one leaves the image's date alone. The
// digit test comes before stoi, which would throw on other text, and the month test before
// days_in_month. 20240230 is refused, as that February has 29 days.
bool parse_date(std::string_view text, CivilDate* date) {
  if (text.size() != 8 || !digits(text)) return false;
  const int year = std::stoi(std::string(text.substr(0, 4)));
  const int month = std::stoi(std::string(text.substr(4, 2)));
  const int day = std::stoi(std::string(text.substr(6, 2)));
  if (year < 1980 || month < 1 || month > 12 || day < 1) return false;
  if (day > days_in_month(year, month)) return false;
  *date = CivilDate{year, month, day};
  return true;
}

void parse_fault(std::string_view text, DoorImage* image) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    const size_t blank = text.find(' ', at);
    const size_t end = blank == std::string_view::npos ? text.size() : blank;
    // Skips the empty words that a run of blanks would give.
    if (end > at) words.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  // Six digits at most keep the number well within what stoll can convert.
  if (words.size() < 2 || !digits(words[1]) || words[1].size() > 6) return;
  for (size_t k = 0; k <= test::kFsCallKinds; ++k) {
    const auto call = static_cast<test::FsCall>(k);
    if (words[0] != test::fs_call_name(call)) continue;
    image->has_fault = true;
    image->fault_call = call;
    image->fault_at = std::stoll(words[1]);
    // Reset first, so that the kind set by an earlier fault section does not carry over; the image
    // holds one fault and the last section wins.
    image->fault = test::Fault::kPlain;
    if (words.size() > 2 && words[2] == "short") image->fault = test::Fault::kShortWrite;
    if (words.size() > 2 && words[2] == "nospace") image->fault = test::Fault::kNoSpace;
  }
}

// Refusing a slash and the two dot names keeps each file directly in its folder. The cast lets
// bytes from 128 up through, which a signed char would make negative.
bool good_name(std::string_view name) {
  if (name.empty() || name.size() > kMaxName || name == "." || name == "..") return false;
  for (char c : name) {
    if (c == '/' || static_cast<unsigned char>(c) < 32) return false;
  }
  return true;
}

// The fixed headers are tried first, and whatever is left is taken as a file name. The prefixes
// are peeled off in order, so "!node/PCBOARD.SYS" removes a node file and "node/PCBOARD.SYS ro"
// makes a read-only one; "node/!PCBOARD.SYS" would name a file beginning with "!".
void apply_section(std::string_view header, std::string_view content, DoorImage* image) {
  if (header == "caller") {
    image->keys.assign(content);
    return;
  }
  if (header.substr(0, 4) == "job ") {
    image->job.assign(header.substr(4));
    return;
  }
  if (header == "terminal") {
    image->terminal = true;
    return;
  }
  if (header == "local") {
    image->local = true;
    image->keys.assign(content);
    return;
  }
  if (header.substr(0, 6) == "today ") {
    parse_date(header.substr(6), &image->today);
    return;
  }
  // The limit of 15 digits after the five characters of "free " keeps stoll from overflowing; a
  // longer number falls through and is tried as a file name.
  if (header.substr(0, 5) == "free " && digits(header.substr(5)) && header.size() <= 5 + 15) {
    image->free_bytes = std::stoll(std::string(header.substr(5)));
    return;
  }
  if (header.substr(0, 6) == "fault ") {
    parse_fault(header.substr(6), image);
    return;
  }
  const bool remove = !header.empty() && header[0] == '!';
  if (remove) header.remove_prefix(1);
  bool read_only = false;
  if (header.size() > 3 && header.substr(header.size() - 3) == " ro") {
    read_only = true;
    header.remove_suffix(3);
  }
  auto* files = &image->door;
  if (header.substr(0, 5) == "node/") {
    files = &image->node;
    header.remove_prefix(5);
  }
  if (!good_name(header)) return;
  if (remove) {
    files->erase(std::string(header));
  } else {
    (*files)[std::string(header)] = ImageFile{std::string(content), read_only};
  }
}

}  // namespace

// The sections are laid over these files, so an input needs to hold only what differs from them.
DoorImage default_door() {
  DoorImage image;
  image.door["ZOBEK.CNF"] = {lines({"ZOBEK classified ads", "TEST BOARD", "", "30"})};
  std::string categories;
  for (int i = 1; i <= 20; ++i) {
    categories += lines({two_digits(i) + " 30,@X0ECATEGORY " + std::to_string(i)});
  }
  image.door["CATEGORY.DAT"] = {categories};
  image.door["PEOPLE.FIL"] = {""};
  for (const char* name :
       {"ADM.SCR", "INST.SCR", "ADCRD.SCR", "ADCRDV.SCR", "ADCRDM.SCR", "ADCRDVM.SCR"}) {
    image.door[name] = {screen(name)};
  }
  image.door["zobek.cfg"] = {"caller = stdio\n"};
  image.node["PCBOARD.SYS"] = {test::PcboardSys{}.bytes()};
  return image;
}

void apply_sections(std::string_view input, DoorImage* image) {
  size_t at = input.substr(0, kMarker.size()) == kMarker ? 0 : input.find("\n~~~ ");
  // Without a marker the whole input is ignored and the default image stands.
  if (at == std::string_view::npos) return;
  if (at > 0) ++at;  // at the marker itself
  while (at != std::string_view::npos) {
    const size_t header_at = at + kMarker.size();
    const size_t header_end = input.find('\n', header_at);
    std::string_view header = input.substr(
        header_at, (header_end == std::string_view::npos ? input.size() : header_end) - header_at);
    if (!header.empty() && header.back() == '\r') header.remove_suffix(1);
    const size_t content_at = header_end == std::string_view::npos ? input.size() : header_end + 1;
    // Starts one byte back, so that the newline ending this header can also be the one before the
    // next marker. In "~~~ local" followed at once by another marker line, content_at is 10 and
    // next is 9, and the test below then gives empty content.
    const size_t next = input.find("\n~~~ ", content_at > 0 ? content_at - 1 : 0);
    const size_t content_end = next == std::string_view::npos ? input.size() : next;
    std::string_view content =
        content_at <= content_end ? input.substr(content_at, content_end - content_at) : "";
    // Elsewhere the newline before the next marker is not content, so the last section loses its
    // final one too. A file that must end in a newline needs a second one in the input.
    if (next == std::string_view::npos && !content.empty() && content.back() == '\n') {
      content.remove_suffix(1);
    }
    apply_section(header, content, image);
    at = next == std::string_view::npos ? next : next + 1;
  }
}

// Both folders are made before any file is put in them. Stops at the first refusal, which may
// leave the file system partly filled.
bool lay_out(const DoorImage& image, test::MemoryFileSystem* fs) {
  if (!fs->add_dir(kDoorRoot) || !fs->add_dir(kNodeRoot)) return false;
  for (const auto& [root, files] : {std::pair{kDoorRoot, &image.door}, {kNodeRoot, &image.node}}) {
    for (const auto& [name, file] : *files) {
      if (!fs->put(std::string(root) + "/" + name, file.bytes, file.read_only)) return false;
    }
  }
  return true;
}

// The caller must test ok before using the rest. The files go straight into memory and not through
// faulty, so laying them out cannot trigger the fault or use up its count of calls.
LaidOutImage::LaidOutImage(const DoorImage& image, int hour) {
  memory.max_file_size = int64_t{1} << 20;
  ok = lay_out(image, &memory);
  if (image.has_fault) faulty.fail_call(image.fault_call, image.fault_at, image.fault);
  platform.clock.start = WallTime{image.today, hour, 0, 0};
  platform.free_space = image.free_bytes;
}

// A backquote starts an escape: `w waits, `h hangs up, `` is one backquote, and `< to `> sends the
// keys between them in one piece. The line must stay alive for as long as the callbacks added for
// show can run.
void script_keys(std::string_view keys, test::ScriptedLine* line, bool show) {
  size_t i = 0;
  while (i < keys.size()) {
    if (show) {
      const std::string next(keys.substr(i, 1));
      line->then([line, next] {
        std::fprintf(stderr, "before key \"%s\":\n%s", next.c_str(), line->screen().dump().c_str());
      });
    }
    const char c = keys[i];
    // A backquote that is the last byte has nothing to escape and is sent as a key.
    if (c != '`' || i + 1 == keys.size()) {
      line->key(std::string(1, c));
      ++i;
      continue;
    }
    const char what = keys[i + 1];
    i += 2;
    switch (what) {
      case 'w':
        line->wait(30000);
        break;
      case 'h':
        line->hang_up();
        break;
      case '`':
        line->key("`");
        break;
      case '<': {
        size_t end = keys.find("`>", i);
        // A group without its end runs to the end of the keys, and an empty one sends nothing. In
        // "`<abc`>x" the end is found at 5, "abc" is sent, and reading goes on at 7 with x.
        if (end == std::string_view::npos) end = keys.size();
        if (end > i) line->key(keys.substr(i, end - i));
        i = end == keys.size() ? end : end + 2;
        break;
      }
      default:
        line->key("`");
        i -= 1;  // the byte after it is a key of its own
        break;
    }
  }
}

}  // namespace zobek::fuzz
