#pragma once

// The sensor commands of the flight command line: SCA and SSC scan, SEA and ESE search, FIN
// finds a star, SIZ sizes up a ship, SHO lists the library's systems, LIB opens a system's
// library report and SUR surveys a planet.

void scan_command();
void star_scan_command();
void search_command();
void enemy_search_command();
void find_command();
void size_up_command();
void library_list_command();
void library_command();
void survey_command();
