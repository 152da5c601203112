#pragma once

// The sysop's -R: clears in_use in the roster record of every used slot.
void reset_in_use();
