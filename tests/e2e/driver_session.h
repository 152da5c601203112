#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/harness.h"

// Running the door driver, which puts single door services on the terminal, and reading what
// they leave behind.
namespace e2e {

// The colours the driver gives the door's screens, as PC colour numbers.
inline constexpr int bright_colour = 15;  // titles and numbers
inline constexpr int frame_colour = 3;    // rules, frames and command bars
inline constexpr int notice_colour = 14;  // names and times; the menus' highlight
inline constexpr int text_colour = 7;     // message text; menu items
inline constexpr int red = 4;             // end markers and the exit question

// The door driver (VL_DOOR_DRIVER) with args, started in the game directory.
spawn_options driver_options(const game_dir& dir, std::vector<std::string> args);
// Runs a driver scenario that needs no keys to its end; its exit status.
std::optional<int> run_driver(const game_dir& dir, std::vector<std::string> args);

// Column at which print_centered puts a text of this many visible characters.
int centred_column(std::size_t visible);
// The row that holds text, or -1.
int row_of(const screen& shown, std::string_view text);
// width characters of an ASCII row from column on, blanks included.
std::string field(const screen& shown, int column, int row, std::size_t width);

// Bells among the bytes the program has sent so far.
std::size_t bells(const door_session& s);
// Types keys and waits for a bell beyond those the program had sent before.
bool rings(door_session& s, std::string_view keys);

// Every byte of a file; empty when it cannot be read.
std::string file_bytes(const std::filesystem::path& path);
// text followed by NULs up to one 80-byte line.
std::string nul_padded_line(std::string_view text);

}  // namespace e2e
