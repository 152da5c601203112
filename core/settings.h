#pragma once

// The game's settings from the configuration file, with the values that hold when a key is
// absent. One instance per process, reached through settings().

inline constexpr int file_setting_size = 127;  // 126 characters and the end

struct game_settings {
  bool test_config = false;
  bool download_package = false;
  bool show_inhabited = false;
  char error_log[file_setting_size] = "VOIDLNCR.ERR";
  char time_file[file_setting_size] = "VOIDLNCR.TIM";
  char doc_file[file_setting_size] = "help\\VoidLncr.DOC";
  char full_doc_file[file_setting_size] = "help\\VLDocs.ZIP";
  char intro_file[file_setting_size] = "HELP\\VLINTRO.DOC";
  char player_scores_file[file_setting_size] = "VLPScore.DAT";
  char team_scores_file[file_setting_size] = "VLTScore.DAT";
  char color_player_scores_file[file_setting_size] = "VLPCScor.DAT";
  char color_team_scores_file[file_setting_size] = "VLTCScor.DAT";
  char xy_positions_file[file_setting_size] = "VLStarXY.DAT";
  int max_players = 20;  // 5 to 100
  char sysop1_name[32] = "";
  char sysop2_name[32] = "";
  char sysop3_name[32] = "";
  char sysop_password[20] = "";
  int max_messages = 100;      // 25 to 500
  int max_msg_lines = 30;      // 10 to 100
  int computer_enemies = 5;    // 1 to 15
  long update_threshold = 10;  // 5 to 15 seconds
};

inline constexpr int max_players_limit = 100;

game_settings& settings();
