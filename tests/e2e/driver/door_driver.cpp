// Puts the door's message reader, editor, bulletin editor, menus and paged text on the terminal
// it runs on, in local mode, so the end-to-end tests can drive them before any game screen
// leads there. The first argument chooses the scenario; each ends with one line saying what
// it returned.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

#include "door/door.h"

namespace {

// The reader runs for captain 0; messages to captain 2 are not theirs to see.
constexpr std::int16_t player = 0;
constexpr std::int16_t other_captain = 1;
constexpr std::int16_t hidden_captain = 2;
constexpr int message_lines = 50;

const char* name_for(std::int16_t id, std::int16_t kind) {
  static const char* const names[] = {"Rhea Tarn", "Ivo Marsh", "Kell Dunmore"};
  if (kind == 1) return "All Captains";
  if (kind != 0 || id < 0 || id > 2) return "Unknown";
  return names[id];
}

void captain_name(std::int16_t id, std::int16_t kind, char* text, std::size_t size) {
  std::snprintf(text, size, "%s", name_for(id, kind));
}

void time_text(std::uint32_t time, char* text, std::size_t size) {
  const std::time_t when = time;
  std::tm parts{};
  gmtime_r(&when, &parts);
  if (std::strftime(text, size, "%H:%M %d %b %Y", &parts) == 0 && size > 0) text[0] = '\0';
}

bool may_see(const message_header& header) {
  return header.to_kind != 0 || header.to != hidden_captain;
}

bool may_delete(const message_header& header) {
  return header.to == player || header.from == player;
}

// A reply goes back to the sender; a new message goes to the other captain.
bool compose(message_header& header, bool reply) {
  if (reply) {
    header.to = header.from;
    header.to_kind = header.from_kind;
  } else {
    header.to = other_captain;
    header.to_kind = 0;
  }
  return true;
}

MessageBase base;

void open_base(int lines) {
  base.stem = "MSGS";
  base.max = 20;
  base.text_size = static_cast<std::uint16_t>(lines * message_line_width);
  base.addressee_name = captain_name;
  base.time_text = time_text;
  base.may_see = may_see;
  base.may_delete = may_delete;
  base.compose = compose;
  base.title = "M E S S A G E   V I E W E R";
  message_base_init(base);
}

int number_argument(int argc, char** argv, int index, int fallback) {
  return index < argc ? std::atoi(argv[index]) : fallback;
}

void report(const char* format, int value) {
  clear_screen();
  move_cursor(0, 0);
  door_printf(format, value);
  door_printf("\r\n");
}

// seed COUNT LINES [HIDDEN [FIRST]]: COUNT messages to the player from the other captain, each
// of LINES lines "Message m line ll" with m from FIRST on; the last HIDDEN of them go to a
// captain the player may not see instead.
void seed(int argc, char** argv) {
  const int count = number_argument(argc, argv, 2, 1);
  const int lines = number_argument(argc, argv, 3, 1);
  const int hidden = number_argument(argc, argv, 4, 0);
  const int first = number_argument(argc, argv, 5, 0);
  open_base(message_lines);
  for (int m = 0; m < count; ++m) {
    clear_message_text();
    for (int line = 0; line < lines; ++line) {
      char text[message_line_width + 1];
      std::snprintf(text, sizeof text, "Message %d line %02d", first + m, line + 1);
      set_message_line(line, text);
    }
    message_header header;
    header.to = m >= count - hidden ? hidden_captain : player;
    header.from = other_captain;
    write_message(false, header);
  }
  report("Seeded %d messages.", count);
}

// read [FIRST]: the reader from the first message visible for FIRST.
void read(int argc, char** argv) {
  open_base(message_lines);
  const auto first = static_cast<std::uint32_t>(number_argument(argc, argv, 2, 0));
  report("Reader returned %d.", static_cast<int>(read_messages(first, player, 0, 0)));
}

// compose [LINES]: a new message from the player, addressed by the compose handler, in texts
// of LINES lines.
void compose_message(int argc, char** argv) {
  open_base(number_argument(argc, argv, 2, message_lines));
  message_header header;
  header.to = -1;
  header.from = player;
  report("Compose returned %d.", write_message(true, header));
}

// bulletin PATH [LINES]
void bulletin(int argc, char** argv) {
  const int lines = number_argument(argc, argv, 3, 100);
  const int result =
      edit_bulletin(argv[2], lines * message_line_width, "S Y S O P   B U L L E T I N", 3, 15, 7);
  report("Bulletin returned %d.", result);
}

// menu [expert]: five items, expert form allowed, starting in expert form when asked.
void menu(int argc, char** argv) {
  static const char* const items[] = {"Launch from the spaceport", "Colonies",
                                      "Drydock and repairs",       "Galactic news",
                                      "Quit to the BBS",           ""};
  set_expert_allowed(true);
  set_expert_mode(argc > 2 && std::string_view(argv[2]) == "expert");
  const int key =
      run_menu("Void Lancer Door Driver", "T E S T   M E N U", items, "LCDNQ", 0, 15, 3, 14, 7);
  report(expert_mode() ? "Menu returned %d, expert on." : "Menu returned %d, expert off.", key);
}

// paged PATH
void paged([[maybe_unused]] int argc, char** argv) {
  report("Text file ended by key %d.", show_text_file(argv[2], 7, "The text file is missing."));
}

DoorSetup setup;

void start_door() {
  std::snprintf(setup.user_name, sizeof setup.user_name, "%s", "Door Driver");
  setup.local_mode = true;
  setup.node_text = "";
  setup.drop_path = "";
  setup.bbs_type = "";
  setup.config_path = "DRIVER.CFG";
  setup.banner = {"Door Driver", "1.0", "Jan  1 2024", false, false};
  door_open(setup);
  door_start(setup);
  set_graphics_mode(2);
}

}  // namespace

int main(int argc, char** argv) {
  static const struct {
    const char* name;
    void (*run)(int, char**);
    bool needs_path;
  } scenarios[] = {
      {"seed", seed, false},        {"read", read, false}, {"compose", compose_message, false},
      {"bulletin", bulletin, true}, {"menu", menu, false}, {"paged", paged, true}};
  for (const auto& scenario : scenarios) {
    if (argc < 2 || std::strcmp(argv[1], scenario.name) != 0) continue;
    if (scenario.needs_path && argc < 3) break;
    start_door();
    scenario.run(argc, argv);
    door_exit();
  }
  std::fprintf(
      stderr,
      "usage: door_driver seed COUNT LINES [HIDDEN [FIRST]] | read [FIRST] | compose [LINES] |"
      " bulletin PATH [LINES] | menu [expert] | paged PATH\n");
  return 2;
}
