// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/session/field_input.h"

#include <algorithm>

#include "door/kit/caller_charset.h"
#include "door/kit/caller_input.h"
#include "door/session/prompt_keys.h"
#include "shared/cp437_letters.h"

namespace zobek {

namespace {

constexpr uint8_t kBackspace = 8;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEscape = 27;
// Printable ASCII that fields take runs from the blank to the closing
// brace: tilde and DEL never reach a field.
constexpr uint8_t kFirstAccepted = 32;
constexpr uint8_t kLastAccepted = 125;
constexpr uint8_t kTilde = 126;

// The free-place mark of every field.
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

// The text being edited, where it stands on the screen and where its
// cursor is.
class Field {
 public:
  Field(Kit& kit, std::string& text, const FieldOptions& options)
      : kit_(kit),
        text_(text),
        options_(options),
        // The cursor stands just behind the text when the input starts.
        x_(kit.local_where_x() - static_cast<int>(text.size())),
        y_(kit.local_where_y()),
        cursor_(text.size()) {}

  size_t cursor() const { return cursor_; }
  bool at_end() const { return cursor_ == text_.size(); }

  void move_to(size_t at) {
    if (at == cursor_) return;
    cursor_ = at;
    place_cursor();
  }

  void insert(char c) {
    text_.insert(cursor_, 1, c);
    if (cursor_ + 1 == text_.size()) {
      // The character itself goes out plain, so that a typed "@" or "$"
      // is never taken for a colour code or a macro.
      kit_.display_macros(options_.colour);
      kit_.display(std::string(1, c));
      ++cursor_;
      return;
    }
    redraw_from(cursor_, 0);
    ++cursor_;
    place_cursor();
  }

  // Rubs out the character at `at`; what follows moves one place left and
  // a dot takes the freed place at the end.
  void erase(size_t at) {
    text_.erase(at, 1);
    redraw_from(at, 1);
    cursor_ = at;
    place_cursor();
  }

 private:
  void place_cursor() { kit_.goto_xy(x_ + static_cast<int>(cursor_), y_); }

  // The text from `from` on, and `freed` dots behind it.
  void redraw_from(size_t from, size_t freed) {
    kit_.goto_xy(x_ + static_cast<int>(from), y_);
    if (from < text_.size()) {
      kit_.display_macros(options_.colour);
      kit_.display(std::string_view(text_).substr(from));
    }
    if (freed > 0) kit_.display_macros(std::string(kDotColour) + std::string(freed, '.'));
  }

  Kit& kit_;
  std::string& text_;
  const FieldOptions& options_;
  int x_;
  int y_;
  size_t cursor_;
};

// A character the field takes, by the kit's setting for the CP437 letters.
bool takes(const Kit& kit, uint8_t c) {
  if (c >= kFirstAccepted && c <= kLastAccepted) return true;
  return kit.takes_cp437_letters() && is_cp437_letter_or_sign(c);
}

// A character typed that the field cannot hold: the caller hears it.
bool refused_character(uint8_t c) {
  return c == kTilde || c >= 128 || c == static_cast<uint8_t>(kRefusedCharacter);
}

}  // namespace

FieldResult field_input(DoorSession& s, std::string& text, const FieldOptions& options) {
  Kit& kit = s.kit;
  s.input_timed_out = false;
  const size_t max_length = static_cast<size_t>(std::clamp(options.max_length, 0, kMaxText));
  Field field(kit, text, options);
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
    switch (key) {
      case kEnter:
        result.end = FieldEnd::kEnter;
        return result;
      case kEscape:
        if (options.allow_escape && text.empty()) {
          result.end = FieldEnd::kEscaped;
          return result;
        }
        continue;
      case kBackspace:
        if (field.cursor() > 0) {
          field.erase(field.cursor() - 1);
        } else if (text.empty() && options.allow_back_out) {
          result.end = FieldEnd::kBackedOut;
          return result;
        }
        continue;
      case kDeleteKey:
        if (!field.at_end()) field.erase(field.cursor());
        continue;
      case kLeftKey:
        if (field.cursor() > 0) field.move_to(field.cursor() - 1);
        continue;
      case kRightKey:
        if (!field.at_end()) field.move_to(field.cursor() + 1);
        continue;
      case kHomeKey:
        field.move_to(0);
        continue;
      case kEndKey:
        field.move_to(text.size());
        continue;
      default:
        break;
    }
    if (options.digits_only && !is_digit(key)) continue;
    if (takes(kit, key)) {
      const char c = static_cast<char>(key);
      if (text.size() < max_length) {
        field.insert(c);
      } else if (options.wrap && field.at_end()) {
        word_wrap(kit, text, c, result.carry);
        result.end = FieldEnd::kWrapped;
        return result;
      } else {
        kit.bell();  // the field is full
      }
    } else if (refused_character(key)) {
      kit.bell();
    }
    // Every other code (a NUL with its follower, the other control
    // characters, a key without a character) is ignored.
  }
}

}  // namespace zobek
