#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "door/line/connection.h"

// The caller's line for tests: what the door sends collects in `sent`, what the caller types
// is queued with type(), and the carrier can be dropped at any moment.
class fake_connection final : public connection {
 public:
  // Queues bytes as if the caller had typed them.
  void type(std::string_view keys) {
    for (const char c : keys) incoming_.push_back(static_cast<unsigned char>(c));
  }
  // Queues a byte that is reported as waiting but cannot be read.
  void type_unreadable() { incoming_.push_back(-1); }
  void drop_carrier() { carrier_ = false; }
  // The descriptor the line reports to waits (none by default).
  void set_input_fd(int fd) { input_fd_ = fd; }

  // Everything sent so far; take_sent() also forgets it.
  const std::string& sent() const { return sent_; }
  std::string take_sent() {
    std::string all;
    all.swap(sent_);
    taken_ += all.size();
    flushed_ = 0;
    return all;
  }
  bool typed_all() const { return incoming_.empty(); }
  int drains() const { return drains_; }
  // How many bytes of sent() had been flushed (the rest still sits in the queue).
  std::size_t flushed() const { return flushed_; }
  // For each byte read so far: how many sent bytes still sat in the queue at that moment.
  const std::vector<std::size_t>& unflushed_at_reads() const { return unflushed_at_reads_; }
  bool closed() const { return closed_; }

  int send_byte(std::uint8_t byte) override {
    if (!carrier_) return -1;
    sent_.push_back(static_cast<char>(byte));
    return 0;
  }
  int send_bytes(std::string_view bytes) override {
    if (!carrier_) return -1;
    sent_.append(bytes);
    return 0;
  }
  void flush() override { flushed_ = sent_.size(); }
  std::uint64_t queue_mark() const override { return taken_ + sent_.size(); }
  bool take_back(std::uint64_t mark) override {
    if (mark < taken_ + flushed_ || mark > queue_mark()) return false;
    sent_.resize(static_cast<std::size_t>(mark - taken_));
    return true;
  }
  int bytes_waiting() override {
    if (!carrier_) return -1;
    return incoming_.empty() ? 0 : 1;
  }
  int bytes_taken_in() override { return bytes_waiting(); }
  int receive_byte() override {
    if (!carrier_ || incoming_.empty()) return -1;
    const int byte = incoming_.front();
    incoming_.pop_front();
    unflushed_at_reads_.push_back(sent_.size() - flushed_);
    return byte;
  }
  bool carrier() override { return carrier_; }
  int drain() override {
    flush();
    ++drains_;
    return carrier_ ? 0 : -1;
  }
  void close() override { closed_ = true; }
  int input_fd() const override { return input_fd_; }
  void pump() override {}
  bool has_queued_output() const override { return false; }

 private:
  std::string sent_;
  std::deque<int> incoming_;
  bool carrier_ = true;
  int drains_ = 0;
  std::size_t flushed_ = 0;
  std::uint64_t taken_ = 0;  // bytes take_sent() handed over
  std::vector<std::size_t> unflushed_at_reads_;
  bool closed_ = false;
  int input_fd_ = -1;
};
