#include "entry.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "clock.h"
#include "console.h"
#include "door_state.h"
#include "keys.h"
#include "menus.h"
#include "output.h"

namespace {

void copy_bounded(char* target, std::size_t size, const char* source) {
  std::snprintf(target, size, "%s", source == nullptr ? "" : source);
}

// The login name without its blank padding.
void trimmed_login_name(char* target, std::size_t size) {
  copy_bounded(target, size, door_state_of_process().login_name);
  std::size_t length = std::strlen(target);
  while (length > 0 && target[length - 1] == ' ') target[--length] = '\0';
}

void normalise_into(char* target, std::size_t size, const char* name) {
  // Two upper-case words, as the login key of the roster expects.
  char words[2][32] = {};
  std::sscanf(name, "%31s %31s", words[0], words[1]);
  char joined[64];
  std::snprintf(joined, sizeof joined, "%s%s%s", words[0], words[1][0] ? " " : "", words[1]);
  for (char* p = joined; *p != '\0'; ++p) *p = static_cast<char>(to_upper(*p));
  copy_bounded(target, size, joined);
}

void show_banner(const DoorBanner& banner) {
  door_printf("\r\n\r\n");
  door_printf("%s\r\n", banner.title);
  door_printf("Version %s  -  %s\r\n", banner.version, banner.version_date);
  if (banner.requires_ansi) door_printf("Requires ANSI/VT100 support\r\n");
  if (banner.keypad_hint) {
    door_printf("Remember to set your Num Lock key...\r\n");
    door_printf("Then use numeric pad to run menus\r\n");
  }
  door_printf("\r\n");
  door_printf("\r\n\r\n");
}

void ask_local_login(DoorSetup& setup) {
  door_state& door = door_state_of_process();
  local_print("\r\n\r\nPlease enter login: ");
  char name[33] = "";
  input_line(name, 32, true, "", true);
  local_print("\r\n\r\n");
  copy_bounded(door.login_name, sizeof door.login_name, name);
  door.security_level = 1000;
  copy_bounded(setup.user_name, sizeof setup.user_name, name);
}

}  // namespace

void door_open(DoorSetup& setup) {
  door_state& door = door_state_of_process();
  door.setup = &setup;
  // Errors before the configuration is read already go to the game's own log.
  if (setup.error_log_name[0] != '\0') {
    copy_bounded(door.error_log_name, sizeof door.error_log_name, setup.error_log_name);
  }
}

void door_start(DoorSetup& setup) {
  door_state& door = door_state_of_process();
  door.setup = &setup;
  if (setup.local_mode) {
    console::open();
    door.online = 0;
    door.start_time = seconds_since_midnight();
    door.end_time = door.start_time + 86400;
    if (setup.ask_login) {
      ask_local_login(setup);
    } else {
      copy_bounded(door.login_name, sizeof door.login_name, setup.user_name);
      door.security_level = 1000;
    }
  } else {
    console::open();
    fatal_error("Error: Undefined return code from read_bbs_info()");
  }
  normalise_into(setup.user_name, sizeof setup.user_name, door.login_name);
  set_graphics_mode(0);
  build_status_line(setup.user_name, setup.banner.title, setup.banner.version);
  draw_status_line();
  show_banner(setup.banner);
  read_config_file(setup.config_path, setup.config_handler);
  copy_bounded(door.error_log_name, sizeof door.error_log_name, setup.error_log_name);
  copy_bounded(door.time_file_name, sizeof door.time_file_name, setup.time_file_name);
}

void read_config_file(const char* path, void (*handler)(const char* key, const char* value)) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    char message[300];
    std::snprintf(message, sizeof message, "Error reading config file (%s): %s", path,
                  std::strerror(errno));
    log_error(false, message);
    return;
  }
  char line[256];
  while (std::fgets(line, sizeof line, file) != nullptr) {
    // The tail of an overlong line is dropped rather than read as a line of its own.
    if (std::strchr(line, '\n') == nullptr) {
      int c = 0;
      while ((c = std::fgetc(file)) != EOF && c != '\n') {
      }
    }
    char key[256];
    char value[256];
    if (std::sscanf(line, "%255s = %255[^\n\r]", key, value) == 2 && handler != nullptr) {
      for (char* p = key; *p != '\0'; ++p) *p = static_cast<char>(to_upper(*p));
      handler(key, value);
    }
  }
  std::fclose(file);
}

int log_error(bool show, const char* message) {
  door_state& door = door_state_of_process();
  if (show) {
    clear_screen();
    move_cursor(0, 0);
    door_printf("%s", colour_code(4));
    print_centered(message, 11);
  }
  const int fd = ::open(door.error_log_name, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd >= 0) {
    if (::lseek(fd, 0, SEEK_END) >= 0) {
      char name[32];
      trimmed_login_name(name, sizeof name);
      char entry[1024];
      const int length = std::snprintf(entry, sizeof entry, "%s at %s\r\n%s\r\n\r\n", name,
                                       format_timestamp(door_clock().wall_time()), message);
      if (length > 0) {
        const auto size = static_cast<std::size_t>(length) < sizeof entry
                              ? static_cast<std::size_t>(length)
                              : sizeof entry - 1;
        [[maybe_unused]] const ssize_t written = ::write(fd, entry, size);
      }
    }
    ::close(fd);
  }
  if (!show) return 0;
  door_printf("%s", colour_code(7));
  return press_any_key("", "");
}

void fatal_error(const char* message) {
  door_printf("\r\n\r\n%s\r\n", message);
  log_error(false, message);
  door_delay(3);
  door_state_of_process().fatal_exit = true;
  door_exit();
}

void door_exit() {
  door_state& door = door_state_of_process();
  if (!door.exit_handler_ran) {
    door.exit_handler_ran = true;
    if (door.setup != nullptr && door.setup->exit_handler != nullptr) door.setup->exit_handler();
  }
  if (door.line != nullptr) {
    door.line->drain();
    door.line->close();
    door.line = nullptr;
  }
  door.online = 0;
  console::close();
  std::exit(0);
}

void door_goodbye(int colour, const DoorBanner& banner) {
  clear_screen();
  move_cursor(0, 0);
  char line[200];
  std::snprintf(line, sizeof line, "%sThanks for playing %s!%s", colour_code(colour), banner.title,
                colour_code(7));
  print_centered(line, 10);
  std::snprintf(line, sizeof line, "Returning you to the %s.", door_state_of_process().bbs_name);
  print_centered(line, 12);
  door_printf("\r\n\r\n");
}

const char* format_timestamp(std::time_t time) {
  static char text[40];
  std::tm local{};
  localtime_r(&time, &local);
  std::snprintf(text, sizeof text, "%02d:%02d %2d/%02d/%-4d", local.tm_hour, local.tm_min,
                local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
  return text;
}

int roll_dice(int count, int sides) {
  static bool seeded = false;
  if (!seeded) {
    seeded = true;
    std::srand(read_timer());
  }
  if (sides == 0) sides = 1;
  int sum = 0;
  for (int i = 0; i < count; ++i) sum += std::rand() % sides + 1;
  return sum;
}

bool fatal_exit_taken() { return door_state_of_process().fatal_exit; }
std::int16_t security_level() { return door_state_of_process().security_level; }
const char* bbs_name() { return door_state_of_process().bbs_name; }
void set_bbs_name(const char* name) {
  copy_bounded(door_state_of_process().bbs_name, sizeof door_state_of_process().bbs_name, name);
}
