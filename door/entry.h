#pragma once

#include <cstdint>

// The frame around one run of the door: start, time control, error log and the end.

struct DoorBanner {
  const char* title;
  const char* version;
  const char* version_date;
  bool requires_ansi;
  bool keypad_hint;
};

struct DoorSetup {
  char user_name[32];
  bool local_mode;
  bool ask_login;
  const char* node_text;
  const char* drop_path;
  const char* bbs_type;
  const char* config_path;
  char error_log_name[128];
  char time_file_name[128];
  void (*exit_handler)();
  void (*config_handler)(const char* key, const char* value);
  DoorBanner banner;
  // The process's exit status when the door ends through fatal_error; 0 otherwise.
  int fatal_exit_status;
  // The door's own names, each with "%d" for a number: the environment variable that maps a
  // caller's COM port to a serial device, and the node's sysop console socket. Without a name
  // the door does without that mapping or that console.
  const char* port_device_variable;
  const char* console_socket_name;
};

// The door's own settings among the game's configuration.
struct door_options {
  bool telnet = true;          // telnet handling of socket lines
  bool cp437_to_utf8 = false;  // CP437 sent to the caller as UTF-8
  // Started in the door's place at the end of a TIMEOFF session.
  const char* monitor_program = "monitor1";
};
void set_door_options(const door_options& options);

void door_open(DoorSetup& setup);
void door_start(DoorSetup& setup);
void door_goodbye(int colour, const DoorBanner& banner);
[[noreturn]] void door_exit();
[[noreturn]] void fatal_error(const char* message);
int log_error(bool show, const char* message);
void read_config_file(const char* path, void (*handler)(const char* key, const char* value));

// Door facts the game reads.
bool fatal_exit_taken();
std::int16_t security_level();
void set_bbs_name(const char* name);
// The error log and the time control file in use.
const char* error_log_name();
const char* time_file_name();
