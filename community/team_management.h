#pragma once

// Team Management of the Star Lounge: the leader's menu for a team leader, the member's menu
// for everybody else.
void team_management();
