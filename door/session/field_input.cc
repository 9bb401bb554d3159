#include "door/session/field_input.h"

#include <algorithm>

#include "door/session/prompt_keys.h"

namespace zobek {

namespace {

constexpr uint8_t kBackspace = 8;
constexpr uint8_t kEnter = 13;
// The accepted characters run from the blank to the closing brace: tilde
// and DEL never reach a field, nor do codes above 127.
constexpr uint8_t kFirstAccepted = 32;
constexpr uint8_t kLastAccepted = 125;

// The free-place mark of every field.
constexpr const char* kWhiteDot = "@X0F.";
constexpr const char* kDotColour = "@X0F";

// Text never grows beyond 255 characters, whatever the caller passes.
constexpr int kMaxText = 255;

bool is_digit(uint8_t c) { return c >= '0' && c <= '9'; }

void move_left(Kit& kit, int columns) {
  kit.goto_xy(std::max(1, kit.local_where_x() - columns), kit.local_where_y());
}

// A character typed into the full line: sets carry to what goes to the next
// line and rubs the carried word out of this one.
void word_wrap(Kit& kit, std::string& text, char c, std::string& carry) {
  carry.clear();
  const size_t k = text.find_last_of(" -");
  if (k == std::string::npos) {
    // One long word: it stays whole, only the new character moves on.
    carry = std::string(1, c);
    return;
  }
  // The blank itself ends the line; the next one starts empty.
  if (c == ' ') return;
  const size_t moved = text.size() - k - 1;
  carry = text.substr(k + 1) + c;
  text.resize(k + 1);
  if (moved == 0) return;
  move_left(kit, static_cast<int>(moved));
  kit.display_macros(std::string(kDotColour) + std::string(moved, '.'));
}

}  // namespace

FieldResult field_input(DoorSession& s, std::string& text, const FieldOptions& options) {
  Kit& kit = s.kit;
  s.input_timed_out = false;
  const size_t max_length = static_cast<size_t>(std::clamp(options.max_length, 0, kMaxText));
  int idle_count = 1;
  FieldResult result;
  for (;;) {
    const KeyWait wait = next_key(kit, idle_count, options.max_waits);
    if (wait.kind == KeyWait::kSilence) {
      s.input_timed_out = true;
      result.end = FieldEnd::kTimedOut;
      return result;
    }
    if (wait.kind == KeyWait::kOver) {
      result.end = FieldEnd::kOver;
      return result;
    }
    const uint8_t key = wait.key;
    if (key == kEnter) {
      result.end = FieldEnd::kEnter;
      return result;
    }
    if (key == kBackspace) {
      if (!text.empty()) {
        move_left(kit, 1);
        kit.display_macros(kWhiteDot);
        move_left(kit, 1);
        text.pop_back();
      } else if (options.allow_back_out) {
        result.end = FieldEnd::kBackedOut;
        return result;
      }
    } else if (key >= kFirstAccepted && key <= kLastAccepted) {
      if (options.digits_only && !is_digit(key)) continue;
      const char c = static_cast<char>(key);
      if (text.size() < max_length) {
        text += c;
        // The character itself goes out plain, so that a typed "@" or "$"
        // is never taken for a colour code or a macro.
        kit.display_macros(options.colour);
        kit.display(std::string(1, c));
      } else if (options.wrap) {
        word_wrap(kit, text, c, result.carry);
        result.end = FieldEnd::kWrapped;
        return result;
      }
    }
    // Every other code (a NUL with its follower, control characters, 126,
    // 127, above 127) is ignored.
  }
}

}  // namespace zobek
