#pragma once

// The door kit's contract with the game: everything the game may call or hand over. Only the
// headers listed here are the door's public ones.
#include "door/caller.h"
#include "door/dice.h"
#include "door/entry.h"
#include "door/files/byte_io.h"
#include "door/files/dos_path.h"
#include "door/files/file_utils.h"
#include "door/files/lock_file.h"
#include "door/files/shared_file.h"
#include "door/input/clock.h"
#include "door/input/input_line.h"
#include "door/input/keys.h"
#include "door/input/menus.h"
#include "door/input/prompts.h"
#include "door/messages/bulletin.h"
#include "door/messages/message_base.h"
#include "door/messages/message_header.h"
#include "door/messages/message_reader.h"
#include "door/screen/output.h"
#include "door/time_control.h"
