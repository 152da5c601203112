#pragma once

#include <sys/types.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "door/line/connection.h"
#include "door/line/telnet.h"

// The part every kind of caller's line shares: the transmit queue with its thresholds, which
// also gathers a screen's bytes into one write, a receive ring, XON/XOFF done by the door,
// telnet and CP437 translation, carrier loss and bounded waits over non-blocking descriptors.
class fd_line : public connection {
 public:
  static constexpr std::size_t receive_ring_size = 2048;
  // With SOFT flow the door sends XOFF once the receive ring holds this many bytes.
  static constexpr std::size_t receive_high_water = 1844;
  // A wait in which no byte moves either way for this long gives up: the caller is gone.
  static constexpr int default_stall_limit_ms = 60000;

  fd_line(const fd_line&) = delete;
  fd_line& operator=(const fd_line&) = delete;
  // Each kind calls close() in its own destructor, while its restore_modes() still exists.
  ~fd_line() override;

  int send_byte(std::uint8_t byte) override;
  int send_bytes(std::string_view bytes) override;
  void flush() override;
  std::uint64_t queue_mark() const override { return queued_total_; }
  bool take_back(std::uint64_t mark) override;
  int bytes_waiting() override;
  int bytes_taken_in() override;
  int receive_byte() override;
  bool carrier() override;
  int drain() override;
  void close() override;
  int input_fd() const override;
  std::size_t wait_sources(pollfd* fds, std::size_t room) const override;
  void pump() override;
  bool has_queued_output() const override;
  int begin_transfer(int& in_fd, int& out_fd) override;
  void end_transfer() override;

  // Telnet handling from now on: commands filtered out of the input, 0xFF doubled.
  void set_telnet(bool on);
  void set_cp437_translation(bool on);
  void set_stall_limit_ms(int limit);
  std::size_t queued_bytes() const { return tx_count_; }

 protected:
  // in_fd and out_fd may be the same descriptor. With own_fds they are closed at close().
  fd_line(int in_fd, int out_fd, int flow, bool own_fds);

  // Registers the descriptors for waiting; false when they cannot be polled.
  bool start();
  // Telnet on, asking the caller for binary, character-at-a-time mode.
  void start_telnet_negotiation();
  void lose_carrier();
  bool soft_flow() const { return soft_flow_; }
  int in_fd() const { return in_fd_; }
  int out_fd() const { return out_fd_; }

  virtual ssize_t read_some(std::uint8_t* buffer, std::size_t size);
  virtual ssize_t write_some(const std::uint8_t* data, std::size_t size);
  // Whether the line's own signal says a caller is there (DCD on a serial line).
  virtual bool line_signal_present() { return true; }
  // Puts the descriptors' modes back; called once by close().
  virtual void restore_modes() = 0;
  // Makes the descriptors non-blocking for the door's use, or blocking for a child program.
  virtual void set_blocking(bool blocking) = 0;

 private:
  void queue_raw(std::string_view bytes);
  void take_input();
  void deliver(std::uint8_t byte);
  void send_control();
  void write_out();
  bool want_output() const;
  void update_interest();
  void note_progress();
  void append(std::uint8_t byte);
  void put_in_queue(std::uint8_t byte);
  // How many bytes that go into the queue as they are fit before a sender has to wait.
  std::size_t room_before_wait() const;
  // The length of the front of bytes that goes into the queue as it is, up to limit.
  std::size_t untranslated_prefix(std::string_view bytes, std::size_t limit) const;
  void copy_in(std::string_view bytes);
  template <typename done_test>
  int wait_for(done_test done);

  int in_fd_;
  int out_fd_;
  bool own_fds_;
  bool soft_flow_;
  bool lost_ = false;
  bool closed_ = false;
  bool translate_cp437_ = false;
  std::optional<telnet_codec> telnet_;
  int epoll_fd_ = -1;
  bool output_watched_ = false;
  bool input_watched_ = true;
  // A flush asked for the queue to go out; until it is empty every pump moves it on.
  bool sending_ = false;
  int stall_limit_ms_ = default_stall_limit_ms;
  std::chrono::steady_clock::time_point last_progress_;

  std::array<std::uint8_t, transmit_queue_size> tx_{};
  std::size_t tx_head_ = 0;
  std::size_t tx_count_ = 0;
  // Every byte ever put into the queue, counted: the queue's marks.
  std::uint64_t queued_total_ = 0;
  int control_pending_ = -1;  // XON or XOFF to send before the queue
  bool xoff_received_ = false;
  bool xoff_sent_ = false;

  std::array<std::uint8_t, receive_ring_size> rx_{};
  std::size_t rx_head_ = 0;
  std::size_t rx_count_ = 0;
};
