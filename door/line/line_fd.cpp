#include "door/line/line_fd.h"

#include <poll.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "door/dropfile/ports.h"
#include "door/line/line_signals.h"
#include "door/screen/cp437.h"

namespace {

constexpr std::uint8_t xon = 17;
constexpr std::uint8_t xoff = 19;
// The most bytes one byte of the door's becomes in the queue (a CP437 character in UTF-8).
constexpr std::size_t longest_append = 3;

// An interrupted call is no sign of a lost line, so it counts here too; callers that retry at once
// test EINTR themselves.
bool would_block(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

void epoll_set(int epoll_fd, int op, int fd, std::uint32_t events) {
  epoll_event event{};
  event.events = events;
  event.data.fd = fd;
  ::epoll_ctl(epoll_fd, op, fd, &event);
}

}  // namespace

fd_line::fd_line(int in_fd, int out_fd, int flow, bool own_fds)
    : in_fd_(in_fd),
      out_fd_(out_fd),
      own_fds_(own_fds),
      soft_flow_(flow == flow_soft || flow == flow_both),
      last_progress_(std::chrono::steady_clock::now()) {}

// Closes only the epoll descriptor; line descriptors the object owns are released by close().
fd_line::~fd_line() {
  if (epoll_fd_ >= 0) ::close(epoll_fd_);
}

bool fd_line::start() {
  epoll_fd_ = ::epoll_create1(EPOLL_CLOEXEC);
  if (epoll_fd_ < 0) return false;
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = in_fd_;
  // epoll refuses regular files, so start() fails when input is redirected from one.
  if (::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, in_fd_, &event) != 0) return false;
  if (out_fd_ != in_fd_) {
    // Registered without events: output is watched only once update_interest finds something that
    // could not go out.
    event.events = 0;
    event.data.fd = out_fd_;
    if (::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, out_fd_, &event) != 0) return false;
  }
  if (hangup_fd() >= 0) epoll_set(epoll_fd_, EPOLL_CTL_ADD, hangup_fd(), EPOLLIN);
  return true;
}

void fd_line::set_telnet(bool on) {
  // Switching on twice keeps the codec in use and whatever state it has reached.
  if (on && !telnet_) telnet_.emplace(false);
  if (!on) telnet_.reset();
}

void fd_line::start_telnet_negotiation() {
  telnet_.emplace(true);
  queue_raw(telnet_codec::start_request());
  // The caller's client switches modes before the first key is typed.
  flush();
}

void fd_line::set_cp437_translation(bool on) { translate_cp437_ = on; }

void fd_line::set_stall_limit_ms(int limit) { stall_limit_ms_ = limit; }

void fd_line::queue_raw(std::string_view bytes) {
  for (const char c : bytes) {
    if (tx_count_ == tx_.size()) return;
    put_in_queue(static_cast<std::uint8_t>(c));
  }
  update_interest();
}

void fd_line::put_in_queue(std::uint8_t byte) {
  tx_[(tx_head_ + tx_count_++) % tx_.size()] = byte;
  ++queued_total_;
}

void fd_line::append(std::uint8_t byte) {
  if (translate_cp437_ && byte >= 0x80) {
    for (const char* text = cp437_to_utf8(byte); *text != '\0'; ++text)
      put_in_queue(static_cast<std::uint8_t>(*text));
    return;
  }
  put_in_queue(byte);
  if (telnet_ && byte == telnet_codec::iac) put_in_queue(byte);
}

int fd_line::send_byte(std::uint8_t byte) {
  if (!carrier()) return -1;
  // A screen still gathering may fill the whole queue, so that it leaves in one write; output
  // already on its way holds the sender at the high-water mark.
  if (tx_count_ + longest_append > tx_.size() || (sending_ && tx_count_ >= transmit_high_water)) {
    flush();
    const int waited = wait_for([this] { return tx_count_ < transmit_high_water; });
    if (waited == 1) lose_carrier();
    if (waited != 0) return waited;
  }
  append(byte);
  return 0;
}

// Runs that go into the queue as they are are copied whole; any other byte goes through
// send_byte().
int fd_line::send_bytes(std::string_view bytes) {
  if (!carrier()) return -1;
  while (!bytes.empty()) {
    const std::size_t run = untranslated_prefix(bytes, room_before_wait());
    if (run == 0) {
      if (const int sent = send_byte(static_cast<std::uint8_t>(bytes.front())); sent != 0)
        return sent;
      bytes.remove_prefix(1);
      continue;
    }
    copy_in(bytes.substr(0, run));
    bytes.remove_prefix(run);
  }
  return 0;
}

// send_byte() waits before a byte once the queue holds this many: the longest translation no
// longer fits, or flushed output is still on its way at the high-water mark.
std::size_t fd_line::room_before_wait() const {
  const std::size_t limit = sending_ ? transmit_high_water : tx_.size() - longest_append + 1;
  return tx_count_ < limit ? limit - tx_count_ : 0;
}

std::size_t fd_line::untranslated_prefix(std::string_view bytes, std::size_t limit) const {
  const std::size_t end = std::min(bytes.size(), limit);
  std::size_t n = 0;
  while (n < end) {
    const auto byte = static_cast<std::uint8_t>(bytes[n]);
    if ((translate_cp437_ && byte >= 0x80) || (telnet_ && byte == telnet_codec::iac)) break;
    ++n;
  }
  return n;
}

void fd_line::copy_in(std::string_view bytes) {
  const std::size_t tail = (tx_head_ + tx_count_) % tx_.size();
  const std::size_t first = std::min(bytes.size(), tx_.size() - tail);
  std::memcpy(&tx_[tail], bytes.data(), first);
  std::memcpy(tx_.data(), bytes.data() + first, bytes.size() - first);
  tx_count_ += bytes.size();
  queued_total_ += bytes.size();
}

// Only a queue that no flush has let go of is still the door's to change: while sending, every
// byte queued goes out with the rest.
bool fd_line::take_back(std::uint64_t mark) {
  if (lost_ || sending_ || mark > queued_total_ || queued_total_ - mark > tx_count_) return false;
  tx_count_ -= static_cast<std::size_t>(queued_total_ - mark);
  queued_total_ = mark;
  return true;
}

void fd_line::flush() {
  if (lost_) return;
  // Stays set until the queue is empty, so bytes added in the meantime go out without another
  // flush.
  sending_ = tx_count_ > 0;
  write_out();
}

int fd_line::bytes_waiting() {
  // Bytes already in the ring need no look at the descriptor.
  if (const int taken = bytes_taken_in(); taken != 0) return taken;
  pump();
  return bytes_taken_in();
}

int fd_line::bytes_taken_in() {
  if (!carrier()) return -1;
  return rx_count_ > 0 ? 1 : 0;
}

int fd_line::receive_byte() {
  // Bytes already in the ring are handed out even after the carrier is lost; -1 also stands for a
  // wait that timed out.
  if (rx_count_ == 0 && wait_for([this] { return rx_count_ > 0; }) != 0) return -1;
  const std::uint8_t byte = rx_[rx_head_];
  rx_head_ = (rx_head_ + 1) % rx_.size();
  --rx_count_;
  // The first byte taken after an XOFF makes room again, so the sender is told to go on at once.
  if (xoff_sent_) {
    xoff_sent_ = false;
    control_pending_ = xon;
    write_out();
  }
  update_interest();
  return byte;
}

bool fd_line::carrier() {
  if (lost_) return false;
  if (hangup_received() || !line_signal_present()) lose_carrier();
  return !lost_;
}

int fd_line::drain() {
  if (!carrier()) return -1;
  flush();
  if (!has_queued_output()) return 0;
  const int waited = wait_for([this] { return !has_queued_output(); });
  if (waited == 1) lose_carrier();
  return waited;
}

void fd_line::close() {
  if (closed_) return;
  // Must come before lost_ is set, because flush and write_out send nothing on a lost line.
  if (carrier()) drain();
  lost_ = true;
  closed_ = true;
  restore_modes();
  if (epoll_fd_ >= 0) ::close(epoll_fd_);
  // Keeps the destructor from closing the same number again.
  epoll_fd_ = -1;
  if (own_fds_) {
    ::close(in_fd_);
    if (out_fd_ != in_fd_) ::close(out_fd_);
  }
}

int fd_line::input_fd() const { return epoll_fd_; }

// What the line's own set watches: input while the ring has room, output while it moves.
std::size_t fd_line::wait_sources(pollfd* fds, std::size_t room) const {
  if (lost_ || epoll_fd_ < 0 || room < 3) return 0;
  const auto in = static_cast<short>(rx_count_ < rx_.size() ? POLLIN : 0);
  const auto out = static_cast<short>(want_output() ? POLLOUT : 0);
  std::size_t count = 0;
  if (in_fd_ == out_fd_) {
    fds[count++] = {in_fd_, static_cast<short>(in | out), 0};
  } else {
    fds[count++] = {in_fd_, in, 0};
    fds[count++] = {out_fd_, out, 0};
  }
  if (hangup_fd() >= 0) fds[count++] = {hangup_fd(), POLLIN, 0};
  return count;
}

void fd_line::pump() {
  take_input();
  write_out();
}

bool fd_line::has_queued_output() const {
  return !lost_ && (tx_count_ > 0 || control_pending_ >= 0);
}

int fd_line::begin_transfer(int& in_fd, int& out_fd) {
  // Everything queued goes out first, so that the child's bytes cannot overtake the door's.
  if (drain() != 0) return -1;
  note_lent();
  // The child program gets descriptors whose reads and writes wait; end_transfer turns that off
  // again.
  set_blocking(true);
  in_fd = in_fd_;
  out_fd = out_fd_;
  return 0;
}

void fd_line::end_transfer() {
  if (!closed_) set_blocking(false);
}

void fd_line::lose_carrier() {
  if (lost_) return;
  lost_ = true;
  tx_count_ = 0;
  sending_ = false;
  control_pending_ = -1;
  // A vanished line stays readable for ever; waits must not keep waking on it.
  if (epoll_fd_ >= 0) {
    ::epoll_ctl(epoll_fd_, EPOLL_CTL_DEL, in_fd_, nullptr);
    if (out_fd_ != in_fd_) ::epoll_ctl(epoll_fd_, EPOLL_CTL_DEL, out_fd_, nullptr);
  }
}

ssize_t fd_line::read_some(std::uint8_t* buffer, std::size_t size) {
  return ::read(in_fd_, buffer, size);
}

ssize_t fd_line::write_some(const std::uint8_t* data, std::size_t size) {
  return ::write(out_fd_, data, size);
}

void fd_line::take_input() {
  while (!lost_ && rx_count_ < rx_.size()) {
    std::uint8_t buffer[256];
    // Reads no more than the ring can take, because deliver drops what does not fit.
    const std::size_t want = std::min(sizeof buffer, rx_.size() - rx_count_);
    const ssize_t got = read_some(buffer, want);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && would_block(errno)) break;
    // A read of 0 bytes means the other end has closed, which counts as a lost carrier like a real
    // error.
    if (got <= 0) {
      lose_carrier();
      break;
    }
    note_progress();
    for (ssize_t i = 0; i < got; ++i) deliver(buffer[i]);
    // A short read shows that nothing more is there for now and saves one more call.
    if (static_cast<std::size_t>(got) < want) break;
  }
  update_interest();
}

void fd_line::deliver(std::uint8_t byte) {
  int value = byte;
  if (telnet_) {
    std::string replies;
    value = telnet_->receive(byte, replies);
    if (!replies.empty()) {
      queue_raw(replies);
      // Telnet answers do not wait for a flush, so whatever the door had queued before them is
      // released too.
      sending_ = true;
    }
  }
  if (value < 0) return;
  if (soft_flow_ && (value == xoff || value == xon)) {
    // Flow control bytes are used up here and do not reach the door as keys.
    xoff_received_ = value == xoff;
    update_interest();
    return;
  }
  if (rx_count_ == rx_.size()) return;
  rx_[(rx_head_ + rx_count_++) % rx_.size()] = static_cast<std::uint8_t>(value);
  if (soft_flow_ && rx_count_ >= receive_high_water && !xoff_sent_) {
    // Set so that a filling ring asks for XOFF once; receive_byte clears it when it sends XON.
    xoff_sent_ = true;
    control_pending_ = xoff;
  }
}

// XON and XOFF go ahead of the queue, at once.
void fd_line::send_control() {
  if (lost_) return;
  while (control_pending_ >= 0) {
    const auto byte = static_cast<std::uint8_t>(control_pending_);
    const ssize_t put = write_some(&byte, 1);
    if (put == 1) {
      control_pending_ = -1;
    } else {
      // When the descriptor is merely full the byte stays pending, and want_output has it watched.
      if (put < 0 && !would_block(errno)) lose_carrier();
      if (put < 0 && errno == EINTR) continue;
      break;
    }
  }
}

// Control bytes, then the queue once a flush released it; the descriptor is watched only for
// what could not go out at once.
void fd_line::write_out() {
  send_control();
  // What is left of a screen and the next one leave together: the queue is laid out in one
  // piece before it is written.
  if (tx_head_ + tx_count_ > tx_.size()) {
    std::rotate(tx_.begin(), tx_.begin() + static_cast<std::ptrdiff_t>(tx_head_), tx_.end());
    tx_head_ = 0;
  }
  while (sending_ && !lost_ && control_pending_ < 0 && tx_count_ > 0 && !xoff_received_) {
    const std::size_t run = std::min(tx_count_, tx_.size() - tx_head_);
    const ssize_t put = write_some(&tx_[tx_head_], run);
    if (put > 0) {
      tx_head_ = (tx_head_ + static_cast<std::size_t>(put)) % tx_.size();
      tx_count_ -= static_cast<std::size_t>(put);
      note_progress();
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && !would_block(errno)) lose_carrier();
    break;
  }
  if (tx_count_ == 0) {
    sending_ = false;
    // The next screen starts at the front, where it cannot wrap.
    tx_head_ = 0;
  }
  update_interest();
}

// Only flushed output is watched: a queue still gathering a screen would wake every wait.
bool fd_line::want_output() const {
  return !lost_ && (control_pending_ >= 0 || (sending_ && tx_count_ > 0 && !xoff_received_));
}

// Input is watched only while the ring has room, so a full ring never keeps a wait waking.
void fd_line::update_interest() {
  if (lost_ || epoll_fd_ < 0) return;
  const bool out = want_output();
  const bool in = rx_count_ < rx_.size();
  // Nothing changed, so the system call is saved; this function runs after nearly every move of
  // bytes.
  if (out == output_watched_ && in == input_watched_) return;
  const std::uint32_t in_events = in ? std::uint32_t{EPOLLIN} : 0u;
  const std::uint32_t out_events = out ? std::uint32_t{EPOLLOUT} : 0u;
  if (out_fd_ == in_fd_) {
    // A change replaces the descriptor's whole event set, so a shared descriptor must be given
    // both directions together.
    epoll_set(epoll_fd_, EPOLL_CTL_MOD, in_fd_, in_events | out_events);
  } else {
    if (in != input_watched_) epoll_set(epoll_fd_, EPOLL_CTL_MOD, in_fd_, in_events);
    if (out != output_watched_) epoll_set(epoll_fd_, EPOLL_CTL_MOD, out_fd_, out_events);
  }
  output_watched_ = out;
  input_watched_ = in;
}

void fd_line::note_progress() { last_progress_ = std::chrono::steady_clock::now(); }

// Moves bytes both ways until done() holds: 0, -1 when the carrier is lost, 1 when nothing
// moved for the stall limit.
template <typename done_test>
int fd_line::wait_for(done_test done) {
  // Starts the stall limit afresh; bytes moved in either direction start it again. With a limit of
  // 30000 ms and 12000 ms idle, the poll below waits at most 18000 ms.
  note_progress();
  for (;;) {
    pump();
    if (done()) return 0;
    if (!carrier()) return -1;
    const auto idle = std::chrono::steady_clock::now() - last_progress_;
    const auto left = std::chrono::milliseconds(stall_limit_ms_) -
                      std::chrono::duration_cast<std::chrono::milliseconds>(idle);
    if (left.count() <= 0) return 1;
    std::array<pollfd, 3> fds{};
    nfds_t count = 0;
    const bool room = rx_count_ < rx_.size();
    const auto out = static_cast<short>(want_output() ? POLLOUT : 0);
    fds[count++] = {in_fd_, static_cast<short>((room ? POLLIN : 0) | (in_fd_ == out_fd_ ? out : 0)),
                    0};
    if (out_fd_ != in_fd_) fds[count++] = {out_fd_, out, 0};
    if (hangup_fd() >= 0) fds[count++] = {hangup_fd(), POLLIN, 0};
    // An interrupted poll leaves every revents at 0, so the loop simply goes round again.
    if (::poll(fds.data(), count, static_cast<int>(left.count())) < 0 && errno != EINTR) return 1;
    for (nfds_t i = 0; i < count; ++i) {
      const bool line_fd = fds[i].fd == in_fd_ || fds[i].fd == out_fd_;
      if (line_fd && (fds[i].revents & (POLLERR | POLLNVAL))) lose_carrier();
      // poll reports a hang-up whether asked to or not. With room in the ring the next pump reads
      // what is left and then meets the end; with a full ring nothing would be read and the loop
      // would spin, so the line is given up here.
      if (fds[i].fd == in_fd_ && (fds[i].revents & POLLHUP) && !room) lose_carrier();
    }
  }
}
