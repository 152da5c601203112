/*
 * Reports the reason first, because door_exit does not come back.
 */
#include "app/login_refusal.h"

#include "door/door.h"

void refuse_login(const char* message) {
  log_error(true, message);
  door_exit();
}
