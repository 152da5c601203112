#include "door/entry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "door/door_state.h"
#include "door/dropfile/bbs_types_timeoff.h"
#include "door/dropfile/drop_files_door.h"
#include "door/files/file_utils.h"
#include "door/files/shared_file.h"
#include "door/input/clock.h"
#include "door/input/input_line.h"
#include "door/input/keys.h"
#include "door/input/prompts.h"
#include "door/line/inherited_fds.h"
#include "door/line/line_open.h"
#include "door/line/line_signals.h"
#include "door/screen/console.h"
#include "door/screen/output.h"
#include "door/sysop/node_console.h"
#include "door/sysop/sysop_keys.h"

namespace {

void copy_bounded(char* target, std::size_t size, const char* source) {
  std::snprintf(target, size, "%s", source == nullptr ? "" : source);
}

// The login name without its blank padding.
void trimmed_login_name(char* target, std::size_t size) {
  copy_bounded(target, size, door_state_of_process().login_name);
  std::size_t length = std::strlen(target);
  while (length > 0 && target[length - 1] == ' ') target[--length] = '\0';
  // Errors before the drop file is read have no caller to name.
  if (length == 0) copy_bounded(target, size, "(unknown caller)");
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

[[noreturn]] void fail_bbs_info(int result) {
  // Under a BBS standard input and output are often the caller's terminal, which must not get
  // a scroll region or status line while it is unknown whose terminal they are.
  if (!active_line_on_standard_io()) console::open(active_line() != nullptr);
  const char* message = bbs_info_message(result);
  fatal_error(message != nullptr ? message : "Error: Undefined return code from read_bbs_info()");
}

// The descriptor the BBS handed the caller's line over on, or -1.
int handed_over_line_fd(const line_plan& line) {
  const bool handed_over = line.kind == line_kind::serial_fd || line.kind == line_kind::socket_fd;
  return handed_over ? line.fd : -1;
}

// The console is the sysop's screen beside the caller's line, unless that line is the terminal.
void open_local_screen() {
  if (active_line_on_standard_io()) return;
  console::open(true);
  if (caller_online() && door_state_of_process().snoop != '1') console::blank();
}

// Asks until the name holds something: a blank name would register a slot that looks free.
void ask_local_login(DoorSetup& setup) {
  char normalized[sizeof setup.user_name] = "";
  while (normalized[0] == '\0') {
    local_print("\r\n\r\nPlease enter login: ");
    char name[33] = "";
    input_line(name, 32, true, "", true);
    local_print("\r\n\r\n");
    copy_bounded(setup.user_name, sizeof setup.user_name, name);
    normalize_name(name, normalized, sizeof normalized);
  }
}

// The log entry's time of day and date.
void format_timestamp(std::time_t time, char* text, std::size_t size) {
  std::tm local{};
  localtime_r(&time, &local);
  std::snprintf(text, size, "%02d:%02d %2d/%02d/%-4d", local.tm_hour, local.tm_min,
                local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
}

bool write_log_entry(const char* message) {
  SharedFile log;
  if (!set_shared_file_path(log, door_state_of_process().error_log_name) ||
      open_shared_file(log, open_mode::update, true, true) != file_ok) {
    return false;
  }
  bool written = false;
  if (seek_shared_end(log)) {
    char name[32];
    trimmed_login_name(name, sizeof name);
    char stamp[40];
    format_timestamp(door_clock().wall_time(), stamp, sizeof stamp);
    const std::string entry = std::string(name) + " at " + stamp + "\r\n" + message + "\r\n\r\n";
    written = write_shared_text(log, entry.c_str());
  }
  return close_shared_file(log) == file_ok && written;
}

// An error the log cannot take (a full disk, no permission) still reaches whoever ran the
// program, or the nightly event's own log.
void append_log_entry(const char* message) {
  if (!write_log_entry(message)) {
    std::fprintf(stderr, "%s: could not write the error log: %s\n",
                 door_state_of_process().error_log_name, message);
  }
}

}  // namespace

void door_open(DoorSetup& setup) {
  door_state& door = door_state_of_process();
  door.setup = &setup;
  keep_new_files_private();
  install_hangup_handlers();
  // Errors before the configuration is read already go to the game's own log.
  if (setup.error_log_name[0] != '\0') {
    copy_bounded(door.error_log_name, sizeof door.error_log_name, setup.error_log_name);
  }
}

void door_start(DoorSetup& setup) {
  door_state& door = door_state_of_process();
  door.setup = &setup;
  // Reading the BBS files may open the caller's line already.
  set_port_device_variable(setup.port_device_variable);
  if (setup.local_mode) {
    console::open(true);
    if (setup.ask_login) ask_local_login(setup);
    if (const int result = read_bbs_info(-1, "", ""); result != 0) fail_bbs_info(result);
    copy_bounded(door.login_name, sizeof door.login_name, setup.user_name);
    door.security_level = 1000;
    door.start_time = seconds_since_midnight();
    door.end_time = door.start_time + 86400;
  } else {
    const int result = read_bbs_info(std::atoi(setup.node_text), setup.drop_path, setup.bbs_type);
    if (result != 0) fail_bbs_info(result);
  }
  close_inherited_descriptors(handed_over_line_fd(last_bbs_info().line));
  normalize_name(door.login_name, setup.user_name, sizeof setup.user_name);
  // The game would register a blank name in a slot that still looks free to the next caller.
  if (setup.user_name[0] == '\0') fatal_error("Error: The drop file gives no user name.");
  // The settings that shape the caller's line (telnet, CP437) hold before its first byte.
  read_config_file(setup.config_path, setup.config_handler);
  copy_bounded(door.error_log_name, sizeof door.error_log_name, setup.error_log_name);
  copy_bounded(door.time_file_name, sizeof door.time_file_name, setup.time_file_name);
  if (!setup.local_mode) {
    if (const int result = open_bbs_line(); result != 0) fail_bbs_info(result);
    open_local_screen();
    node_console_open(setup.console_socket_name, std::atoi(setup.node_text));
    set_sysop_key_handler(handle_sysop_key);
  }
  set_graphics_mode(0);
  build_status_line(setup.user_name, setup.banner.title, setup.banner.version);
  draw_status_line();
  show_banner(setup.banner);
}

void read_config_file(const char* path, void (*handler)(const char* key, const char* value)) {
  SharedFile file;
  const int status = set_shared_file_path(file, path)
                         ? open_shared_file(file, open_mode::read, true, false)
                         : file_not_found;
  if (status != file_ok) {
    char message[300];
    std::snprintf(message, sizeof message, "Error reading config file (%s): %s", path,
                  file_error_text(status));
    log_error(false, message);
    return;
  }
  char line[256];
  bool tail = false;
  while (read_shared_line(file, line, sizeof line)) {
    // The tail of an overlong line is dropped rather than read as a line of its own.
    const bool skipped = tail;
    tail = std::strchr(line, '\n') == nullptr;
    if (skipped) continue;
    char key[256];
    char value[256];
    if (std::sscanf(line, "%255s = %255[^\n\r]", key, value) == 2 && handler != nullptr) {
      upper_string(key);
      handler(key, value);
    }
  }
  close_shared_file(file);
}

namespace {

// The log gets the system's own words beside the fixed text of a file failure, which is all
// the screen shows: "Unknown file error (Stale file handle)" tells a sysop the storage failed,
// not the game.
std::string with_system_text(const char* message) {
  int& error = door_state_of_process().file_errno;
  std::string text = message;
  if (error == 0) return text;
  for (int status = file_exists; status >= file_failed; --status) {
    const std::size_t at = text.find(file_error_text(status));
    if (at == std::string::npos) continue;
    text.insert(at + std::strlen(file_error_text(status)),
                std::string(" (") + std::strerror(error) + ")");
    break;
  }
  error = 0;
  return text;
}

}  // namespace

int log_error(bool show, const char* message) {
  if (show) {
    clear_screen();
    move_cursor(0, 0);
    door_printf("%s", colour_code(4));
    print_centered(message, 11);
  }
  append_log_entry(with_system_text(message).c_str());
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
  send_pending_output();
  close_door_line();
  console::close();
  timeoff_exit_step();
  std::exit(door.fatal_exit && door.setup != nullptr ? door.setup->fatal_exit_status : 0);
}

void door_goodbye(int colour, const DoorBanner& banner) {
  clear_screen();
  move_cursor(0, 0);
  char line[200];
  std::snprintf(line, sizeof line, "%sThanks for playing %s!%s", colour_code(colour), banner.title,
                colour_code(7));
  print_centered(line, 10);
  const door_state& door = door_state_of_process();
  // A sysop at the console has no BBS to return to.
  if (door.setup == nullptr || !door.setup->local_mode) {
    std::snprintf(line, sizeof line, "Returning you to the %s.", door.bbs_name);
    print_centered(line, 12);
  }
  door_printf("\r\n\r\n");
}

bool fatal_exit_taken() { return door_state_of_process().fatal_exit; }
std::int16_t security_level() { return door_state_of_process().security_level; }
void set_bbs_name(const char* name) {
  copy_bounded(door_state_of_process().bbs_name, sizeof door_state_of_process().bbs_name, name);
}
const char* error_log_name() { return door_state_of_process().error_log_name; }
const char* time_file_name() { return door_state_of_process().time_file_name; }

void set_door_options(const door_options& options) {
  set_telnet_mode(options.telnet);
  set_cp437_translation(options.cp437_to_utf8);
  door_state_of_process().caller_keys.set_utf8_line(options.cp437_to_utf8);
  set_monitor_program(options.monitor_program);
}
