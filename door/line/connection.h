#pragma once

#include <cstddef>
#include <cstdint>

// The caller's line, whatever carries it: standard input and output, an inherited socket or a
// serial tty. Results follow the door's port operations: 0 success, 1 timed out, -1 carrier
// lost.
class connection {
 public:
  static constexpr std::size_t transmit_queue_size = 4096;
  // A sender waits while the queue holds this many bytes or more.
  static constexpr std::size_t transmit_high_water = 3687;

  virtual ~connection() = default;

  // Queues one byte for sending: 0 queued or sent, 1 timed out, -1 carrier lost.
  virtual int send_byte(std::uint8_t byte) = 0;
  // 1 when a received byte is waiting, 0 when none, -1 when the carrier is lost.
  virtual int bytes_waiting() = 0;
  // The next received byte, or -1 when none can be read (carrier lost).
  virtual int receive_byte() = 0;
  virtual bool carrier() = 0;
  // Sends everything queued: 0 done, 1 timed out, -1 carrier lost.
  virtual int drain() = 0;
  virtual void close() = 0;
  // Descriptor a key wait polls (POLLIN): readable while a received byte waits, input can be
  // read, queued output can move, or a hang-up signal arrived; -1 when there is none.
  virtual int input_fd() const = 0;
  // Moves queued bytes out without blocking; called by every wait that polls the line.
  virtual void pump() = 0;
  virtual bool has_queued_output() const = 0;
  // Lends the line to a child program (a file transfer): sends what is queued and gives the
  // descriptors in blocking mode for its standard input and output; -1 when the carrier is
  // lost or the line cannot be lent. end_transfer() takes the line back.
  virtual int begin_transfer(int& /*in_fd*/, int& /*out_fd*/) { return -1; }
  virtual void end_transfer() {}
};
