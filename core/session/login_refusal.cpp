/*
 * Passes the refusal message to log_error before calling door_exit.
 */
#include "core/session/login_refusal.h"

#include "door/entry.h"

void refuse_login(const char* message) {
  log_error(true, message);
  door_exit();
}
