/*
 * Asks for the editor's password and keeps the outcome for the whole run. The asking ends with a
 * right answer or the third wrong one, and both are held in a function-local static, so a later
 * call either returns at once or goes straight to the refusal.
 */
#include "community/sysop_password.h"

#include <cstring>

#include "core/settings.h"
#include "door/door.h"

namespace {

constexpr int answer_length = 20;
constexpr int attempts_allowed = 3;

struct password_memory {
  bool given = false;
  int wrong_answers = 0;
};

password_memory& memory() {
  static password_memory m;
  return m;
}

void refuse() {
  clear_screen();
  door_printf("%s", colour_code(4));
  print_centered("You are not authorized to access the editor.", 10);
  door_printf("%s", colour_code(7));
  press_any_key("", "");
}

// Compares every character, so that the time taken tells nothing of how much matched.
bool same_text(const char* a, const char* b) {
  const std::size_t length_a = std::strlen(a);
  const std::size_t length_b = std::strlen(b);
  // The loop covers just the shorter length, so unequal lengths are marked here: "ab" against
  // "abc" agrees in both compared characters and is still refused.
  unsigned difference = length_a == length_b ? 0U : 1U;
  for (std::size_t i = 0; i < length_a && i < length_b; ++i) {
    difference |= static_cast<unsigned>(a[i] ^ b[i]);
  }
  return difference == 0;
}

}  // namespace

bool sysop_password_accepted() {
  password_memory& m = memory();
  const char* password = settings().sysop_password;
  if (m.given || password[0] == '\0') return true;
  while (!m.given && m.wrong_answers < attempts_allowed) {
    clear_screen();
    door_printf("%sPassword: %s", colour_code(4), colour_code(7));
    char answer[answer_length + 1] = "";
    input_line(answer, answer_length, false, "", false);
    m.given = same_text(answer, password);
    std::memset(answer, 0, sizeof answer);
    if (!m.given) ++m.wrong_answers;
  }
  if (!m.given) refuse();
  return m.given;
}
