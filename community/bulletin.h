#pragma once

// The sysop's opening bulletin, "VLSysop.BUL". With only_if_new (at login) it is shown only
// when it was saved on or after the player's last call.
void show_bulletin(bool only_if_new);
