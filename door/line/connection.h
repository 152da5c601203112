#pragma once

#include <poll.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

// The caller's line, whatever carries it: standard input and output, an inherited socket or a
// serial tty. Results follow the door's port operations: 0 success, 1 timed out, -1 carrier
// lost.
class connection {
 public:
  static constexpr std::size_t transmit_queue_size = 4096;
  // A sender waits while the queue holds this many bytes or more of flushed output; a screen
  // still gathering may fill the whole queue, so that it leaves in one write.
  static constexpr std::size_t transmit_high_water = 3687;

  virtual ~connection() = default;

  // Queues one byte for sending: 0 queued, 1 timed out, -1 carrier lost. Queued bytes leave
  // with the next flush(), or at once when the queue is full.
  virtual int send_byte(std::uint8_t byte) = 0;
  // Queues bytes as send_byte() does each, stopping at the first that is not queued, with its
  // result.
  virtual int send_bytes(std::string_view bytes) {
    for (const char c : bytes) {
      if (const int sent = send_byte(static_cast<std::uint8_t>(c)); sent != 0) return sent;
    }
    return 0;
  }
  // A point in the queued output, for take_back().
  virtual std::uint64_t queue_mark() const = 0;
  // Takes back the bytes queued after mark, as when a clear screen follows them: true when they
  // are gone; false, with nothing changed, when a flush already let any of them go.
  virtual bool take_back(std::uint64_t mark) = 0;
  // Starts sending everything queued without waiting; what the line cannot take at once
  // follows as the door's waits pump the line.
  virtual void flush() = 0;
  // 1 when a received byte is waiting, 0 when none, -1 when the carrier is lost.
  virtual int bytes_waiting() = 0;
  // The same for what the line has already taken in, without reading the descriptor: a wait's
  // pump() takes in everything that arrived, and a wait still to come is woken by the rest.
  virtual int bytes_taken_in() = 0;
  // The next received byte, or -1 when none can be read (carrier lost).
  virtual int receive_byte() = 0;
  virtual bool carrier() = 0;
  // Sends everything queued: 0 done, 1 timed out, -1 carrier lost.
  virtual int drain() = 0;
  virtual void close() = 0;
  // Descriptor a key wait polls (POLLIN): readable while new input can be read, flushed output
  // can move, or a hang-up signal arrived; -1 when there is none. Bytes already received are
  // reported by bytes_waiting(), which a wait asks first.
  virtual int input_fd() const = 0;
  // The descriptors behind input_fd(), each with the events the line wants now, for a wait
  // that keeps its own set and so spares a wake-up the nesting: their count, at most room; 0
  // when there are none to give.
  virtual std::size_t wait_sources(pollfd* /*fds*/, std::size_t /*room*/) const { return 0; }
  // Takes in what arrived and moves flushed output on, without blocking; called by every wait
  // that polls the line.
  virtual void pump() = 0;
  virtual bool has_queued_output() const = 0;
  // Lends the line to a child program (a file transfer): sends what is queued and gives the
  // descriptors in blocking mode for its standard input and output; -1 when the carrier is
  // lost or the line cannot be lent. end_transfer() takes the line back.
  virtual int begin_transfer(int& /*in_fd*/, int& /*out_fd*/) { return -1; }
  virtual void end_transfer() {}
  // How often the line was lent: a child program leaves the caller's terminal in a state the
  // door no longer knows.
  std::uint32_t times_lent() const { return times_lent_; }

 protected:
  void note_lent() { ++times_lent_; }

 private:
  std::uint32_t times_lent_ = 0;
};
