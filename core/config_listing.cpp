/*
 * Builds the text of the two configuration screens from a settings record and returns it as
 * strings, printing nothing itself. That keeps the layout testable without a caller online. Each
 * setting becomes one string through format_line, while headings are literals that carry their own
 * blank line in front.
 */
#include "core/config_listing.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// The attribute makes the compiler check each call's arguments against its format, so a setting
// whose type changes, such as the long behind %ld, is reported at build time.
__attribute__((format(printf, 1, 2))) std::string format_line(const char* format, ...) {
  // vsnprintf cuts longer text at 511 characters plus the terminator. A file line adds 33
  // characters around its value, so a 126-character name needs 159.
  char buffer[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  return buffer;
}

const char* on_off(bool on) { return on ? "ON" : "OFF"; }

}  // namespace

// The order of the entries is the order on screen. Every string ends in its own \r\n, so whoever
// prints them adds nothing between them.
std::vector<std::string> config_settings_screen(const game_settings& shown) {
  // One star for each character: "secret" shows as [******], which tells the sysop that a password
  // is set and how long it is, but not what it is. An empty password shows as [].
  const std::string hidden_password(std::strlen(shown.sysop_password), '*');
  return {
      "Configuration information contained in: VoidLncr.CFG\r\n",
      "\r\nOn/Off Switches:\r\n",
      format_line("  TEST_CONFIG      = [%s]\r\n", on_off(shown.test_config)),
      format_line("  DOWNLOAD_PACKAGE = [%s]\r\n", on_off(shown.download_package)),
      format_line("  SHOW_INHABITED   = [%s]\r\n", on_off(shown.show_inhabited)),
      "\r\nGame Constraint Settings:\r\n",
      format_line("  MAX_PLAYERS      = [%d]\r\n", shown.max_players),
      format_line("  MAX_MESSAGES     = [%d]\r\n", shown.max_messages),
      format_line("  MAX_MSG_LINES    = [%d]\r\n", shown.max_msg_lines),
      format_line("  COMPUTER_ENEMIES = [%d]\r\n", shown.computer_enemies),
      format_line("  UPDATE_THRESHOLD = [%ld]\r\n", shown.update_threshold),
      "\r\nEditor Priviledges:\r\n",
      format_line("  SYSOP1_NAME      = [%s]\r\n", shown.sysop1_name),
      format_line("  SYSOP2_NAME      = [%s]\r\n", shown.sysop2_name),
      format_line("  SYSOP3_NAME      = [%s]\r\n", shown.sysop3_name),
      format_line("  SYSOP_PASSWORD   = [%s]\r\n", hidden_password.c_str()),
  };
}

// The error log name comes from the argument; shown.error_log is not read here, so a name that was
// configured but is not in use cannot appear.
std::vector<std::string> config_files_screen(const game_settings& shown, const char* error_log,
                                             const char* time_file) {
  return {
      "File Names and Paths:\r\n",
      format_line("  ERROR_LOG                = [%s]\r\n", error_log),
      format_line("  TIME_FILE                = [%s]\r\n", time_file),
      format_line("  PLAYER_SCORES_FILE       = [%s]\r\n", shown.player_scores_file),
      format_line("  TEAM_SCORES_FILE         = [%s]\r\n", shown.team_scores_file),
      format_line("  COLOR_PLAYER_SCORES_FILE = [%s]\r\n", shown.color_player_scores_file),
      format_line("  COLOR_TEAM_SCORES_FILE   = [%s]\r\n", shown.color_team_scores_file),
      format_line("  XY_POSITIONS_FILE        = [%s]\r\n", shown.xy_positions_file),
      format_line("  DOC_FILE                 = [%s]\r\n", shown.doc_file),
      format_line("  FULL_DOC_FILE            = [%s]\r\n", shown.full_doc_file),
      format_line("  INTRO_FILE               = [%s]\r\n", shown.intro_file),
      "\r\n",
  };
}
