#pragma once

// The player's part of the door's end: after a completed login, the session's times go into
// the roster record, a ship still flying away from a planet is lost, the record is stored, the
// score files are written anew and the node lets go of the player's slot.
void save_player();
