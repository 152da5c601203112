#pragma once

#include <cstdint>
#include <ctime>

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
};

void door_open(DoorSetup& setup);
void door_start(DoorSetup& setup);
void check_time_control();
void set_time_control_user(const char* last_play_date, std::uint32_t last_logout_time,
                           std::uint32_t seconds_used_today, std::uint16_t games_today);
void door_goodbye(int colour, const DoorBanner& banner);
[[noreturn]] void door_exit();
[[noreturn]] void fatal_error(const char* message);
int log_error(bool show, const char* message);
void read_config_file(const char* path, void (*handler)(const char* key, const char* value));
const char* format_timestamp(std::time_t time);
int roll_dice(int count, int sides);
// One draw of the generator roll_dice rolls with, 0 to RAND_MAX unless a source is set.
int random_value();
// Makes every draw come from next_value (tests fix the rolls with it); nullptr restores the
// generator seeded from the timer.
void set_dice_source(int (*next_value)());

// Door facts the game reads.
bool fatal_exit_taken();
std::int16_t security_level();
const char* bbs_name();
void set_bbs_name(const char* name);
