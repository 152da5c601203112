/*
 * Turns a line plan into an open line and owns the single active one. The plan's kind picks the
 * line class, and open_active_line keeps the result for the other functions. The telnet and CP437
 * switches are stored for later lines and also reach the active line where they apply.
 */
#include "door/line/line_open.h"

#include <fcntl.h>

#include <cstdlib>
#include <string>

#include "door/line/line_serial.h"
#include "door/line/line_signals.h"
#include "door/line/line_socket.h"
#include "door/line/line_stdio.h"
#include "door/numbered_name.h"

namespace {

bool telnet_on = true;
bool cp437_on = false;
const char* port_variable = nullptr;
std::unique_ptr<fd_line> active;
bool active_is_socket = false;

// The device the sysop mapped the port to, or nullptr for standard input and output.
const char* port_device(int port) {
  char name[64];
  if (!numbered_name(port_variable, port, name, sizeof name)) return nullptr;
  const char* device = std::getenv(name);
  // A variable set to an empty string counts as unset, so the port stays on standard input and
  // output.
  return device != nullptr && *device != '\0' ? device : nullptr;
}

std::unique_ptr<fd_line> open_fd_line(const line_plan& plan) {
  // Kind none also gets here, and its default fd of -1 fails the check.
  if (plan.kind != line_kind::stdio && plan.kind != line_kind::node_port &&
      ::fcntl(plan.fd, F_GETFD) < 0)
    return nullptr;
  switch (plan.kind) {
    case line_kind::node_port:
      // A mapped device that fails to open gives nullptr; there is no fallback to standard input
      // and output.
      if (const char* device = port_device(plan.port))
        return serial_line::open_device(device, plan.flow);
      return stdio_line::open(plan.flow);
    case line_kind::stdio:
      return stdio_line::open(plan.flow);
    case line_kind::serial_fd:
      return serial_line::open_fd(plan.fd, serial_line::flow_keep);
    case line_kind::socket_fd:
      return socket_line::open(plan.fd, telnet_on);
    default:
      return nullptr;
  }
}

}  // namespace

std::unique_ptr<fd_line> open_line(const line_plan& plan) {
  install_hangup_handlers();
  std::unique_ptr<fd_line> line = open_fd_line(plan);
  if (line) line->set_cp437_translation(cp437_on);
  return line;
}

connection* open_active_line(const line_plan& plan) {
  // The old line must put its descriptors' modes back before the new one, perhaps on the same
  // descriptors, changes them.
  close_active_line();
  active = open_line(plan);
  active_is_socket = active && plan.kind == line_kind::socket_fd;
  return active.get();
}

connection* active_line() { return active.get(); }

void close_active_line() {
  if (active) active->close();
  active.reset();
  active_is_socket = false;
}

bool active_line_on_standard_io() { return dynamic_cast<stdio_line*>(active.get()) != nullptr; }

// Only the pointer is kept, so the string must outlive every later open.
void set_port_device_variable(const char* pattern) { port_variable = pattern; }

void set_telnet_mode(bool on) {
  telnet_on = on;
  if (active_is_socket) active->set_telnet(on);
}

void set_cp437_translation(bool on) {
  cp437_on = on;
  if (active) active->set_cp437_translation(on);
}
