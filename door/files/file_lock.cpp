/*
 * Takes and releases byte-range locks through fcntl on open file descriptions. A request is first
 * tried without blocking; only when the range is busy and the caller allows a wait does it go on
 * to a blocking call. A periodic signal interrupts that call so the deadline is looked at between
 * ticks. Errors from both ways go through classify, so callers see one set of results.
 */
#include "door/files/file_lock.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace {

// The blocking lock call has no timeout of its own: a periodic timer interrupts it so the
// deadline can be checked, and a tick that arrives before the call only costs one period.
constexpr long tick_ns = 10'000'000;

// Empty, but it has to be installed: the default action of a real-time signal ends the process,
// while a handler makes the blocked fcntl return EINTR.
extern "C" void on_lock_tick(int) {}

flock lock_request(short type, std::int64_t start, std::int64_t length) {
  // Zeroing also clears l_pid, which the F_OFD commands require to be 0.
  flock request{};
  request.l_type = type;
  request.l_whence = SEEK_SET;
  request.l_start = static_cast<off_t>(start);
  request.l_len = static_cast<off_t>(length);
  return request;
}

std::int64_t now_ms() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

lock_result classify(int error) {
  if (error == EAGAIN || error == EACCES || error == ENOLCK || error == EDEADLK) {
    return lock_result::busy;
  }
  return error == EINVAL ? lock_result::unsupported : lock_result::failed;
}

// Sets up the ticking timer for this thread and undoes it when the wait ends.
class wait_ticker {
 public:
  wait_ticker() {
    struct sigaction action {};
    // sa_flags stays 0, without SA_RESTART, so an interrupted fcntl returns EINTR instead of
    // resuming its wait.
    action.sa_handler = on_lock_tick;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number(), &action, &old_action_);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal_number());
    pthread_sigmask(SIG_UNBLOCK, &unblock, &old_mask_);
    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = signal_number();
    event._sigev_un._tid = static_cast<pid_t>(syscall(SYS_gettid));
    armed_ = timer_create(CLOCK_MONOTONIC, &event, &timer_) == 0;
    if (armed_) {
      itimerspec period{{0, tick_ns}, {0, tick_ns}};
      timer_settime(timer_, 0, &period, nullptr);
    }
  }
  ~wait_ticker() {
    // The timer goes first and the handler last: a tick that met the old action could end the
    // process.
    if (armed_) timer_delete(timer_);
    pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
    sigaction(signal_number(), &old_action_, nullptr);
  }
  wait_ticker(const wait_ticker&) = delete;
  wait_ticker& operator=(const wait_ticker&) = delete;
  bool armed() const { return armed_; }

 private:
  static int signal_number() { return SIGRTMIN; }
  struct sigaction old_action_ {};
  sigset_t old_mask_{};
  timer_t timer_{};
  bool armed_ = false;
};

lock_result wait_for_lock(int fd, flock request, int wait_ms) {
  const std::int64_t deadline = now_ms() + wait_ms;
  wait_ticker ticker;
  // Without ticks the blocking call could outlast any deadline, so the range is reported busy at
  // once.
  if (!ticker.armed()) return lock_result::busy;
  while (now_ms() < deadline) {
    flock attempt = request;
    if (fcntl(fd, F_OFD_SETLKW, &attempt) == 0) return lock_result::taken;
    if (errno != EINTR) return classify(errno);
  }
  return lock_result::busy;
}

}  // namespace

lock_result take_file_lock(int fd, bool exclusive, std::int64_t start, std::int64_t length,
                           int wait_ms) {
  const flock request = lock_request(exclusive ? F_WRLCK : F_RDLCK, start, length);
  flock attempt = request;
  while (fcntl(fd, F_OFD_SETLK, &attempt) != 0) {
    if (errno == EINTR) {
      attempt = request;
      continue;
    }
    const lock_result result = classify(errno);
    if (result != lock_result::busy || wait_ms <= 0) return result;
    return wait_for_lock(fd, request, wait_ms);
  }
  return lock_result::taken;
}

void release_file_lock(int fd, std::int64_t start, std::int64_t length) {
  flock request = lock_request(F_UNLCK, start, length);
  fcntl(fd, F_OFD_SETLK, &request);
}
