#pragma once

// The Vote Standings menu of the Star Lounge: brings the score files up to date and shows the
// team or individual standings, in colour when the player's display has graphics.
void vote_standings();
