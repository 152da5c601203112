#pragma once

#include <cstdint>

// The sysop's side of a session: function keys at the local keyboard, the page and the chat.

// The local key handler: acts on the sysop's function keys while a caller is online and
// returns what get_key gives for the key (0 for a key acted on, 12 after a chat).
int handle_sysop_key(int key);
// 1 when the sysop answered the page with ESC, else 0.
int page_sysop();
