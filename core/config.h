#pragma once

#include "core/settings.h"

struct DoorSetup;

// The door calls this for every "KEY = value" line of the configuration file.
void config_handler(const char* key, const char* value);

// The set-up record whose error log and time file names config_handler fills in; the two
// names are set to the current settings at once, so the defaults live in one place.
void set_config_setup(DoorSetup* setup);

// One configuration line applied to the given settings (and set-up record, when not null),
// followed by every range clamp.
void apply_config_line(game_settings& target, DoorSetup* setup, const char* key, const char* value);
