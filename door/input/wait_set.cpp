/*
 * Turns a fixed array of descriptors into a bit mask of the ready ones. wait() compares the array
 * with the one it last registered and rebuilds the epoll set only when they differ; if no set
 * could be built, it polls the descriptors directly.
 */
#include "door/input/wait_set.h"

#include <sys/epoll.h>
#include <unistd.h>

#include <utility>

#include "door/input/clock.h"

wait_set::~wait_set() { release(); }

// The source is left without a descriptor and marked unknown, so only one object closes the set
// and the old one would build its own on its next wait.
wait_set::wait_set(wait_set&& other) noexcept
    : epoll_fd_(std::exchange(other.epoll_fd_, -1)),
      known_(std::exchange(other.known_, false)),
      watched_(other.watched_) {}

wait_set& wait_set::operator=(wait_set&& other) noexcept {
  if (this != &other) {
    release();
    epoll_fd_ = std::exchange(other.epoll_fd_, -1);
    known_ = std::exchange(other.known_, false);
    watched_ = other.watched_;
  }
  return *this;
}

void wait_set::release() {
  if (epoll_fd_ >= 0) ::close(epoll_fd_);
  epoll_fd_ = -1;
  known_ = false;
}

// A set built afresh: nothing of a descriptor that changed can linger in it.
void wait_set::rebuild(const sources& watch) {
  release();
  // Must follow release(), which clears it. It is set even if building fails, so the same sources
  // go straight to polling instead of trying again on every wait.
  known_ = true;
  watched_ = watch;
  epoll_fd_ = ::epoll_create1(EPOLL_CLOEXEC);
  for (std::size_t i = 0; epoll_fd_ >= 0 && i < slots; ++i) {
    if (watch[i].fd < 0) continue;
    epoll_event event{};
    event.events = static_cast<std::uint32_t>(watch[i].events);
    event.data.u32 = static_cast<std::uint32_t>(i);
    // One refusal, such as a regular file or a descriptor already added from another slot, gives
    // up the whole set; the -1 also ends the loop.
    if (::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, watch[i].fd, &event) != 0) {
      ::close(epoll_fd_);
      epoll_fd_ = -1;
    }
  }
}

unsigned wait_set::poll_each(const sources& watch, std::int64_t timeout_ms) {
  std::array<pollfd, slots> fds{};
  // Empty slots can stay in the array: poll() skips negative descriptors and leaves their revents
  // at 0.
  for (std::size_t i = 0; i < slots; ++i) fds[i] = {watch[i].fd, watch[i].events, 0};
  unsigned ready = 0;
  if (door_clock().wait(fds.data(), fds.size(), timeout_ms) <= 0) return ready;
  for (std::size_t i = 0; i < slots; ++i) {
    if (fds[i].revents != 0) ready |= 1u << i;
  }
  return ready;
}

unsigned wait_set::wait(const sources& watch, std::int64_t timeout_ms) {
  if (!known_ || !(watch == watched_)) rebuild(watch);
  if (epoll_fd_ < 0) return poll_each(watch, timeout_ms);
  std::array<epoll_event, slots> events{};
  const int count = door_clock().wait_events(epoll_fd_, events.data(),
                                             static_cast<int>(events.size()), timeout_ms);
  unsigned ready = 0;
  // Each event carries its slot number, so slots 1 and 2 give 2 | 4 = 6. A timeout or an error
  // gives no events and a result of 0.
  for (int i = 0; i < count; ++i) ready |= 1u << events[static_cast<std::size_t>(i)].data.u32;
  return ready;
}
