#pragma once

#include <cstddef>

#include "core/records.h"

// Questions about the index table in game(), as last loaded.

// The slot registered to the user name (letter case ignored), or -1.
int slot_of_user(const char* user_name);
// The first slot with an empty user name, or -1.
int first_free_slot();

// The last slot other than skip whose captain or ship name is exactly name, or -1.
int captain_name_holder(const char* name, int skip);
int ship_name_holder(const char* name, int skip);
