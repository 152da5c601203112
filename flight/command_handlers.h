#pragma once

// The handlers of the commands whose whole effect belongs to the command line itself.

void end_command();
void shields_command();
void help_command();
void page_command();
void display_command();
void perimeter_command();
void time_command();

// The next page of the help listing (an Enter while it is up).
void continue_help();
