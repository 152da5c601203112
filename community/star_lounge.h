#pragma once

// The Star Lounge of Central Command: the Message Center, Team Management, the Space Lanes, the
// Vote Standings, the Exploration Details and, where the caller's line can carry it, the status
// download. Returns to Central Command.
void star_lounge();
