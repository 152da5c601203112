#pragma once

#include "flight/movement_events.h"

// An object that reached its navigation target, at which it already stands: it stops at
// coordinates, enters the system of a star from the side it came from, or takes up orbit.
void arrive(const movement_context& context, space_object& object);

// Places an object that reached a star from the galaxy at the edge of the star's system.
void enter_system(const movement_context& context, space_object& object);
