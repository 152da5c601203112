#pragma once

// SIGHUP, SIGTERM and SIGINT end the session like a dropped carrier: some hosts send SIGHUP and
// keep the terminal open, so the signal alone has to be enough.

// Installs handlers that only note the signal and wake a blocking poll; also ignores SIGPIPE
// so a write to a vanished caller fails instead of killing the door. Safe to call again.
void install_hangup_handlers();
// A hang-up or termination signal has arrived.
bool hangup_received();
// Readable when a signal arrived since the last hangup_received(); -1 before installing.
int hangup_fd();
