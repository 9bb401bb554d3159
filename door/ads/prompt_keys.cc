#include "door/ads/prompt_keys.h"

#include "shared/text.h"

namespace zobek {

void drop_type_ahead(Kit& kit) {
  while (!kit.session_over() && kit.key_ready()) kit.get_key();
}

uint8_t wait_for_answer(Kit& kit, std::string_view answers, int max_waits) {
  int idle_count = 1;
  while (!kit.session_over()) {
    const uint8_t key = kit.get_key_timed(kKeyWaitMs);
    if (key == kNoKey) {
      if (idle_count >= max_waits) return 0;
      ++idle_count;
      continue;
    }
    idle_count = 1;
    if (key == 0) {
      // A NUL from the caller comes with one more character that means
      // nothing here.
      if (!kit.session_over()) kit.get_key();
      continue;
    }
    if (kit.session_over()) break;
    const uint8_t upper = upper_case_char(key);
    if (answers.find(static_cast<char>(upper)) != std::string_view::npos) return upper;
  }
  return 0;
}

}  // namespace zobek
