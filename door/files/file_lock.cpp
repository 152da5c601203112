#include "door/files/file_lock.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <ctime>

#include "door/line/line_signals.h"

namespace {

// After the deadline the timer repeats at this period, so an expiry that came just before the
// blocking call was entered still ends the wait.
constexpr long repeat_ns = 10'000'000;

constexpr std::array<int, 3> hangup_signals = {SIGHUP, SIGTERM, SIGINT};

flock lock_request(short type, std::int64_t start, std::int64_t length) {
  // Zeroing also clears l_pid, which the F_OFD commands require to be 0.
  flock request{};
  request.l_type = type;
  request.l_whence = SEEK_SET;
  request.l_start = static_cast<off_t>(start);
  request.l_len = static_cast<off_t>(length);
  return request;
}

lock_result classify(int error) {
  if (error == EAGAIN || error == EACCES || error == ENOLCK || error == EDEADLK) {
    return lock_result::busy;
  }
  return error == EINVAL ? lock_result::unsupported : lock_result::failed;
}

itimerspec expiry_in(long ms) {
  const long ns = ms * 1'000'000;
  return {{0, repeat_ns}, {ns / 1'000'000'000, ns % 1'000'000'000}};
}

// What the signal handlers of the wait in progress reach. One wait at a time: the door has
// one thread.
volatile std::sig_atomic_t deadline_passed = 0;
timer_t wait_timer{};
std::array<struct sigaction, hangup_signals.size()> saved_hangup_actions{};

extern "C" void on_deadline(int) { deadline_passed = 1; }

// A hang-up during a wait runs the door's own handler, then brings the deadline forward to
// the grace a leaving node has for its last stores.
extern "C" void on_hangup_in_wait(int signal_number, siginfo_t* info, void* context) {
  for (std::size_t i = 0; i < hangup_signals.size(); ++i) {
    if (hangup_signals[i] != signal_number) continue;
    const struct sigaction& saved = saved_hangup_actions[i];
    if ((saved.sa_flags & SA_SIGINFO) != 0) {
      saved.sa_sigaction(signal_number, info, context);
    } else if (saved.sa_handler != SIG_DFL && saved.sa_handler != SIG_IGN) {
      saved.sa_handler(signal_number);
    }
  }
  itimerspec left{};
  if (timer_gettime(wait_timer, &left) != 0) return;
  const long left_ms =
      static_cast<long>(left.it_value.tv_sec) * 1000 + left.it_value.tv_nsec / 1'000'000;
  if (left_ms > hangup_grace_ms) {
    const itimerspec sooner = expiry_in(hangup_grace_ms);
    timer_settime(wait_timer, 0, &sooner, nullptr);
  }
}

// For the length of one wait: a timer that interrupts the blocking lock call at the deadline,
// and hang-up signals that interrupt it too instead of letting the kernel restart it.
class deadline_alarm {
 public:
  explicit deadline_alarm(int wait_ms) {
    deadline_passed = 0;
    struct sigaction action {};
    action.sa_handler = on_deadline;
    sigemptyset(&action.sa_mask);
    sigaction(timer_signal(), &action, &old_timer_action_);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, timer_signal());
    pthread_sigmask(SIG_UNBLOCK, &unblock, &old_mask_);
    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = timer_signal();
    event._sigev_un._tid = static_cast<pid_t>(syscall(SYS_gettid));
    armed_ = timer_create(CLOCK_MONOTONIC, &event, &wait_timer) == 0;
    if (!armed_) return;
    catch_hangups();
    const itimerspec first =
        expiry_in(hangup_received() ? std::min(wait_ms, hangup_grace_ms) : wait_ms);
    timer_settime(wait_timer, 0, &first, nullptr);
  }
  ~deadline_alarm() {
    if (armed_) {
      for (std::size_t i = 0; i < hangup_signals.size(); ++i) {
        if (caught_[i]) sigaction(hangup_signals[i], &saved_hangup_actions[i], nullptr);
      }
      timer_delete(wait_timer);
    }
    pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
    sigaction(timer_signal(), &old_timer_action_, nullptr);
  }
  deadline_alarm(const deadline_alarm&) = delete;
  deadline_alarm& operator=(const deadline_alarm&) = delete;
  bool armed() const { return armed_; }

 private:
  static int timer_signal() { return SIGRTMIN; }

  // Only signals the door handles itself are taken over; a default action ends the process,
  // which ends the wait as well.
  void catch_hangups() {
    for (std::size_t i = 0; i < hangup_signals.size(); ++i) {
      struct sigaction& saved = saved_hangup_actions[i];
      if (sigaction(hangup_signals[i], nullptr, &saved) != 0) continue;
      const bool handled = (saved.sa_flags & SA_SIGINFO) != 0 ||
                           (saved.sa_handler != SIG_DFL && saved.sa_handler != SIG_IGN);
      if (!handled) continue;
      struct sigaction action = saved;
      action.sa_sigaction = on_hangup_in_wait;
      action.sa_flags = (saved.sa_flags | SA_SIGINFO) & ~SA_RESTART;
      caught_[i] = sigaction(hangup_signals[i], &action, nullptr) == 0;
    }
  }

  struct sigaction old_timer_action_ {};
  sigset_t old_mask_{};
  std::array<bool, hangup_signals.size()> caught_{};
  bool armed_ = false;
};

lock_result wait_for_lock(int fd, flock request, int wait_ms) {
  const deadline_alarm alarm(wait_ms);
  if (!alarm.armed()) return lock_result::busy;
  while (deadline_passed == 0) {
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
