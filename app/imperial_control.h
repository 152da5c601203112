#pragma once

// The utility menu: graphics, expert menus, paging the sysop, the documentation. Returns to
// Central Command.
void imperial_control();

// Shows the local screen who is paging and tries to reach the sysop.
void summon_sysop();
