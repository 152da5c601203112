/*
 * Prepares and starts one call of the door program, and keeps callers from leaving while
 * maintenance runs. A start writes fresh drop files for both kinds of line, then passes the node,
 * the directory and the drop file type to the program; caller_end needs the same line type to
 * reach the right terminal. The gate is apart from this: a count of leaving callers and a held
 * flag under one mutex, with one condition variable for both sides.
 */
#include "tests/e2e/multinode_node.h"

#include <filesystem>
#include <vector>

#include "tests/support/door_sys.h"

namespace e2e::multinode {
namespace {

// The caller's socket as DOOR32.SYS hands it over.
constexpr int socket_fd = 60;

// The lines a BBS writes one below the other, each ended by CR LF.
std::string text_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::string drop_directory(const game_dir& dir, int node, const std::string& user) {
  const std::string name = "node" + std::to_string(node);
  std::filesystem::create_directories(dir / name);
  // One line for each node up to this one: node 3 gets three.
  dir.write_file(name + "/NODES.BBS",
                 text_lines(std::vector<std::string>(static_cast<std::size_t>(node), "COM1")));
  dir.write_file(name + "/PORTS.BBS", text_lines({"COM1 3F8 IRQ4 INTR NONE NO"}));
  dir.write_file(name + "/DOOR32.SYS",
                 text_lines({"2", std::to_string(socket_fd), "38400", "Many Nodes BBS", "1", user,
                             user, "100", "60", "1", std::to_string(node)}));
  dir.write_file(name + "/DOOR.SYS", door_sys_text(user, 3600, false));
  return (dir / name).string();
}

}  // namespace

void leave_gate::hold() {
  std::unique_lock lock(mutex_);
  // Set before the wait, so no new caller can start leaving and the count can only fall to 0.
  held_ = true;
  changed_.wait(lock, [this] { return leaving_ == 0; });
}

void leave_gate::release() {
  {
    const std::lock_guard lock(mutex_);
    held_ = false;
  }
  changed_.notify_all();
}

void leave_gate::begin_leaving() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !held_; });
  ++leaving_;
}

void leave_gate::end_leaving() {
  {
    const std::lock_guard lock(mutex_);
    --leaving_;
  }
  // Wakes all waiters: maintenance and held callers share the condition, and a single wake could
  // go to a caller.
  changed_.notify_all();
}

std::unique_ptr<door_session> start_node(const game_dir& dir, int node, line_type line,
                                         const std::string& user, bool own_pid_namespace) {
  const std::string drop = drop_directory(dir, node, user);
  spawn_options options =
      game_options(dir, {std::to_string(node), drop, line == line_type::socket ? "DOOR32" : "GAP"});
  if (line == line_type::socket) options.line_fd = socket_fd;
  options.own_pid_namespace = own_pid_namespace;
  return std::make_unique<door_session>(options);
}

terminal& caller_end(door_session& session, line_type line) {
  return line == line_type::socket ? session.line() : session.console();
}

}  // namespace e2e::multinode
