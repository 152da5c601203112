/*
 * Edits a termios value in memory only; callers fetch it beforehand and apply it afterwards.
 */
#include "door/line/line_tty.h"

void make_raw(termios& mode) {
  mode.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                         IXON | IXOFF | IXANY);
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  mode.c_cflag |= CREAD;
  // With VTIME 0, a blocking read waits without a timeout until one byte is there.
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
}

void make_raw_8bit(termios& mode) {
  make_raw(mode);
  // CSIZE is a field of several bits, so the old size is cleared before CS8 is set.
  mode.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  mode.c_cflag |= CS8;
}
