#pragma once

#include <cstdint>

#include "door/door.h"

// The Message Center of the Star Lounge and the handlers that address messages and answer
// team requests and offers for the message base.

void message_center();

// Asks for a Captain by name (with a list on "?"): the slot, or -1 for nobody.
int choose_captain(int answer_colour, int prompt_colour);

// The message base's compose handler: the addressee of a new message or of a reply.
bool address_message(message_header& header, bool reply);
// The message base's special action: answers a join request or an offer once; true always for
// those, so the reader deletes them after the first reading.
bool after_read(const message_header& header);
