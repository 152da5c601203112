#pragma once

// The sysop's settings from VOIDLNCR.CFG; every field holds its default until a line sets it.
// Text fields keep their limit plus the terminating zero.
struct game_settings {
  static constexpr int file_name_size = 127;
  static constexpr int sysop_name_size = 32;
  static constexpr int password_size = 20;

  bool test_config = false;
  bool download_package = false;
  bool show_inhabited = false;

  char error_log[file_name_size] = "VOIDLNCR.ERR";
  char time_file[file_name_size] = "VOIDLNCR.TIM";
  char doc_file[file_name_size] = "help\\VoidLncr.DOC";
  char full_doc_file[file_name_size] = "help\\VLDocs.ZIP";
  char intro_file[file_name_size] = "HELP\\VLINTRO.DOC";
  char player_scores_file[file_name_size] = "VLPScore.DAT";
  char team_scores_file[file_name_size] = "VLTScore.DAT";
  char color_player_scores_file[file_name_size] = "VLPCScor.DAT";
  char color_team_scores_file[file_name_size] = "VLTCScor.DAT";
  char xy_positions_file[file_name_size] = "VLStarXY.DAT";

  int max_players = 20;
  char sysop1_name[sysop_name_size] = "";
  char sysop2_name[sysop_name_size] = "";
  char sysop3_name[sysop_name_size] = "";
  char sysop_password[password_size] = "";
  int max_messages = 100;
  int max_msg_lines = 30;
  int computer_enemies = 5;
  long update_threshold = 10;

  // The caller's line on Linux: telnet handling of socket lines, UTF-8 for the IBM
  // characters, and the program the TIMEOFF interface hands the node back to.
  bool telnet = true;
  bool cp437_to_utf8 = false;
  char monitor_program[file_name_size] = "monitor1";
  // The board the goodbye screen returns the caller to; empty leaves the drop file's name.
  char bbs_name[81] = "";

  bool operator==(const game_settings&) const = default;
};

// The most player slots a galaxy can have; the in-memory index is sized for it.
inline constexpr int max_players_limit = 100;

// The process-wide settings every subsystem reads.
game_settings& settings();
