/*
 * Asks for the sysop password and then runs a menu that shows or deletes the error log, edits the
 * players, and edits or deletes the opening bulletin. A refused password returns before the menu
 * is drawn. The online flag goes on to the player editor and also picks the wording and the key of
 * the last entry.
 */
#include "community/sysop_editor.h"

#include <cstdio>

#include "community/bulletin.h"
#include "community/player_editor.h"
#include "community/sysop_password.h"
#include "door/door.h"

namespace {

// Deletes the file after asking, when it is there to be read; otherwise nothing is said.
void offer_deletion(const char* path, const char* what) {
  // Opening the file only tests that it can be read. It is closed before the question because
  // Windows refuses to remove a file that is still open.
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return;
  std::fclose(file);
  clear_screen();
  door_printf("%sDelete information currently in the %s (%sY/N%s)? %s", colour_code(4), what,
              colour_code(7), colour_code(4), colour_code(7));
  if (get_key_from("YN", false) == 'Y') std::remove(path);
}

int choose(bool online) {
  const char* items[] = {"View error log",
                         "Delete error log",
                         "Player editing",
                         "Bulletin editing",
                         "Delete bulletin",
                         online ? "Return to Imperial Control" : "Exit Void Lancer Editor",
                         ""};
  // Each letter belongs to the item at the same position, so the two must be changed together: X,
  // the second, is "Delete error log", and D, the fifth, is "Delete bulletin".
  const char* keys = online ? "VXPBDR" : "VXPBDE";
  return run_menu("", "V O I D   L A N C E R   E D I T O R", items, keys, 0, 14, 4, 15, 7);
}

}  // namespace

void sysop_editor(bool online) {
  if (!sysop_password_accepted()) return;
  run_menu_loop(
      22, [&] { return choose(online); },
      [&](int key) {
        switch (key) {
          case 'V':
            show_text_file(error_log_name(), 6, "The error log cannot be found.");
            return true;
          case 'X':
            offer_deletion(error_log_name(), "error log");
            return true;
          case 'P':
            edit_players(online);
            return true;
          case 'B':
            edit_bulletin(bulletin_file, static_cast<int>(bulletin_size),
                          "Sysop's Opening Bulletin", 3, 14, 7);
            return true;
          case 'D':
            offer_deletion(bulletin_file, "bulletin");
            return true;
          case 'R':
          case 'E':
            return false;
          default:
            return true;
        }
      });
}
