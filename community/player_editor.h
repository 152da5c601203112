#pragma once

// The sysop's player editing: names, bank account, the "in use" flag and deletion. Every
// change reads the record afresh and stores it at once, so other nodes' changes survive.
void edit_players(bool online);
