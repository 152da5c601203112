#pragma once

#include <string>
#include <vector>

#include "core/settings.h"

// The two screens of the configuration listing, line by line as they are printed. The files
// screen shows the error log and time file names the door services actually use.
std::vector<std::string> config_settings_screen(const game_settings& shown);
std::vector<std::string> config_files_screen(const game_settings& shown, const char* error_log,
                                             const char* time_file);

// Shows both screens with a key press after each; the sysop's check of VOIDLNCR.CFG.
void show_configuration();
