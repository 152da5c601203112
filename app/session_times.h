#pragma once

struct roster_record;

// Writes this session's time-control values back into the player's record: today's date, the
// time of leaving, the seconds and calls of today with this one added, the menus' expert
// setting, and clears in_use.
void get_session_times(roster_record& record);
