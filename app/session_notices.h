#pragma once

// Tells the player how many messages have arrived since the last one read: for the Captain,
// for all, and for the Captain's team; waits for a key when there was any.
void show_new_message_notices();
