#pragma once

// Colony Command's three sub-menus on the current colony, game().colony. Each stores every
// change as it is made and returns false when the colony turned out to be someone else's by
// then (a revolt or a conquest on another node), true when the player chose to return.
bool planetary_operations();
bool stockpile_management();
bool industry_management();
