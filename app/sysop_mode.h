#pragma once

// The sysop switches of the command line.
enum class sysop_mode { none, editor, initialise, maintenance, reset_in_use };

// The mode chosen by the arguments (program name excluded): exactly one argument that begins
// with '-' or '/' and whose second character, upper-cased, names a mode.
sysop_mode recognise_switch(int argument_count, char* const* arguments);
// "Game Editor", "Initializing", "Maintenance", "Reset InUse"; empty for none.
const char* mode_name(sysop_mode mode);
// The directory that "-C [DIR]" asks the world check for: DIR, or "." without one; nullptr
// when the arguments ask for something else.
const char* world_check_directory(int argument_count, char* const* arguments);
