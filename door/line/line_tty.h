#pragma once

#include <termios.h>

// Terminal modes for the caller's line: no echo, no line editing, no signals from keys, no
// output processing, no XON/XOFF by the driver, one byte at a time.
void make_raw(termios& mode);
// make_raw with eight data bits and no parity, for a terminal the BBS hands over cooked.
void make_raw_8bit(termios& mode);
