/*
 * This menu lets an owner change a colony's rates, port access and name. Each pass draws the
 * present values from game().colony, and a chosen key leads to a prompt on the shared prompt row.
 * Only when the prompt has its answer does edit_own_colony receive a small function that writes
 * the new value into the record. The key's place in the key string then becomes the item number to
 * redraw, while a colony lost in the meantime yields -1.
 */
#include <cstdio>
#include <cstring>

#include "colonies/colony_edit.h"
#include "colonies/colony_menu.h"
#include "colonies/colony_menus.h"
#include "colonies/number_prompts.h"
#include "colonies/work_force.h"
#include "core/data_files.h"
#include "core/game_state.h"
#include "door/door.h"

namespace {

// Port access is one number: these two negative values are special, and 0 up to team_count - 1 is
// an index into the teams.
constexpr std::int16_t open_to_all = -2;
constexpr std::int16_t owner_only = -1;

const char* text_colour() { return colour_code(colony_text_colour); }
const char* value_colour() { return colour_code(colony_value_colour); }

bool is_team(std::int16_t access) { return access >= 0 && access < team_count; }

// "All", "Owner only" or the team's name.
const char* port_access_text(std::int16_t access, char* buffer, std::size_t size) {
  // The result is either a literal or the caller's buffer, so that buffer must outlive the use of
  // the text. A value that is neither open_to_all nor a valid team index reads as owner only,
  // which also keeps it from indexing the team table.
  if (access == open_to_all) return "All";
  if (!is_team(access)) return "Owner only";
  load_teams();
  std::snprintf(buffer, size, "%s (Team)", game().teams[static_cast<std::size_t>(access)].name);
  return buffer;
}

// Items are added in the order of the key letters, and planetary_operations derives item numbers
// from the same order. A new or moved item therefore needs the same change in both key strings.
int choose(int redraw_item) {
  const colony_record& c = game().colony;
  colony_menu menu("P L A N E T A R Y   O P E R A T I O N S", "DLTPCR");
  menu.add("Draft Rate   :    %s%5.2f%%", value_colour(), c.draft_rate);
  menu.add("Tax Rate     :    %s%5.2f%%", value_colour(), c.tax_rate);
  menu.add("Trade Surplus:  %s%7.2f%%", value_colour(), c.surplus);
  char team[40];
  menu.add("Port Access  : %s%s", value_colour(),
           port_access_text(c.port_access, team, sizeof team));
  menu.add("Colony Name  : %s%s", value_colour(), c.name);
  menu.add("Return to Colony Command");
  return menu.choose(redraw_item);
}

double ask_rate(const char* question, double present, double most) {
  return ask_amount(question, 0.0, most, present, "%0.2f", colony_prompt_row, colony_value_colour,
                    colony_text_colour);
}

void clear_prompt_row() {
  move_cursor(0, colony_prompt_row);
  clear_to_eol();
}

// The team is read from the index as it is now: the owner may have joined or left a team on
// another node since this call began.
std::int16_t owners_team() {
  load_index();
  const std::int16_t team = game().index[static_cast<std::size_t>(game().current_slot)].team;
  return is_team(team) ? team : owner_only;
}

// Turns the stored access into the letter that Enter stands for at the prompt.
int access_key(std::int16_t access) {
  if (access == open_to_all) return 'A';
  return is_team(access) ? 'T' : 'O';
}

std::int16_t ask_port_access() {
  const int present_key = access_key(game().colony.port_access);
  clear_prompt_row();
  door_printf("%sNew port access - All, Owner only, Team only (%sA/O/T, default = %c%s): %s",
              text_colour(), value_colour(), present_key, text_colour(), value_colour());
  int key = get_key_from("AOT\r\n", true);
  // Enter takes the same path as typing the present letter. With team access this looks the
  // owner's team up again, so the result can be another team than the stored one, or owner only if
  // the owner has left the team.
  if (is_enter(key)) key = present_key;
  clear_prompt_row();
  if (key == 'A') return open_to_all;
  return key == 'T' ? owners_team() : owner_only;
}

// Taking the array by reference keeps its size known here, so the input limit leaves room for the
// terminating zero.
void ask_name(char (&name)[sizeof colony_record::name]) {
  clear_prompt_row();
  door_printf("%sNew colony name (%sdefault = %s%s): %s", text_colour(), value_colour(),
              game().colony.name, text_colour(), value_colour());
  input_line(name, sizeof name - 1, true, game().colony.name, false);
  clear_prompt_row();
}

// Asks for the item's new value and stores it; false when the colony was lost meanwhile.
bool change(int key) {
  // The number is copied before any prompt, so the edit names the colony that was on screen when
  // the question was asked, whatever game().colony holds afterwards.
  const int number = game().colony.number;
  const colony_record& c = game().colony;
  switch (key) {
    case 'D': {
      const double rate = ask_rate("New draft rate", c.draft_rate, 50.0);
      return edit_own_colony(number, [rate](colony_record& r) { r.draft_rate = rate; });
    }
    case 'L': {
      const double rate = ask_rate("New tax rate", c.tax_rate, 50.0);
      return edit_own_colony(number, [rate](colony_record& r) {
        r.tax_rate = rate;
        // Bureaucrats are derived from the tax rate, so a new rate must be followed by a new
        // spread of the work force or the two would disagree.
        assign_work_force(r);
      });
    }
    case 'T': {
      const double surplus = ask_rate("New trade surplus", c.surplus, 9999.0);
      return edit_own_colony(number, [surplus](colony_record& r) { r.surplus = surplus; });
    }
    case 'P': {
      const std::int16_t access = ask_port_access();
      return edit_own_colony(number, [access](colony_record& r) { r.port_access = access; });
    }
    default: {
      char name[sizeof colony_record::name] = {};
      ask_name(name);
      return edit_own_colony(
          number, [&name](colony_record& r) { std::snprintf(r.name, sizeof r.name, "%s", name); });
    }
  }
}

}  // namespace

bool planetary_operations() {
  static constexpr const char keys[] = "DLTPCR";
  return run_colony_sub_menu(
      choose,
      [](int key) {
        const char* at = std::strchr(keys, key);
        // strchr also finds the terminating zero, so without the test for 0 a zero key would count
        // as an item after the last. For T the offset is 2 and the result 3, the third item.
        if (at == nullptr || key == 0) return 0;
        return change(key) ? static_cast<int>(at - keys) + 1 : -1;
      },
      [] { return true; });
}
