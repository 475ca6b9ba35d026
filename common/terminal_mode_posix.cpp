// The key-wait mode with termios, and the signal handling that keeps the terminal as it was
// found whatever ends or suspends the process during a key wait.
#include "terminal_mode_posix.hpp"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

// Shared with the signal handlers, so kept to plain data. The handlers run only while a key
// wait holds the mode: the signals are blocked whenever these change.
termios gFound;                      // the mode the key wait found
volatile sig_atomic_t gFd = -1;      // the terminal
volatile sig_atomic_t gChanged = 0;  // the terminal is in the key-wait mode now
volatile sig_atomic_t gWaiting = 0;  // a key wait is in progress

constexpr int kHandled[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT};
constexpr int kCount = sizeof kHandled / sizeof kHandled[0];
struct sigaction gPrevious[kCount];  // the dispositions found, given back after the wait
bool gInstalled[kCount] = {};

void setMode(const termios& mode) {
  while (tcsetattr(gFd, TCSANOW, &mode) != 0 && errno == EINTR) {
  }
}

void applyKeyWaitMode() {
  termios mode = gFound;
  mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  setMode(mode);
  gChanged = 1;
}

// Idempotent and async-signal-safe: it runs from the handlers and from the exit hook.
void restoreFoundMode() {
  if (gChanged == 0) return;
  setMode(gFound);
  gChanged = 0;
}

void restoreAtExit() {
  restoreFoundMode();
}

sigset_t handledSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int sig : kHandled) sigaddset(&set, sig);
  return set;
}

void setDefault(int sig) {
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
}

void unblock(int sig) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void install(int sig, void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  action.sa_mask = handledSignals();
  action.sa_flags = SA_RESTART;
  sigaction(sig, &action, nullptr);
}

// The process ends as the signal would have ended it, but with the terminal as found.
void onEnding(int sig) {
  restoreFoundMode();
  setDefault(sig);
  unblock(sig);
  raise(sig);
}

void onContinue(int) {
  const int saved = errno;
  if (gWaiting != 0) applyKeyWaitMode();  // the shell may have set its own mode meanwhile
  errno = saved;
}

// Ctrl-Z: stop with the terminal as found; on resume, wait on in the key-wait mode.
void onStop(int sig) {
  const int saved = errno;
  restoreFoundMode();
  setDefault(sig);
  unblock(sig);
  raise(sig);  // the process stops here until SIGCONT
  install(sig, onStop);
  if (gWaiting != 0) applyKeyWaitMode();
  errno = saved;
}

void (*handlerFor(int sig))(int) {
  if (sig == SIGTSTP) return onStop;
  if (sig == SIGCONT) return onContinue;
  return onEnding;
}

void registerExitHook() {
  static const bool registered = std::atexit(restoreAtExit) == 0;
  (void)registered;
}

}  // namespace

KeyWaitMode::KeyWaitMode(int fd) {
  if (gWaiting != 0) return;
  const sigset_t set = handledSignals();
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &set, &before);
  if (tcgetattr(fd, &gFound) == 0) {
    registerExitHook();
    gFd = fd;
    for (int i = 0; i < kCount; ++i) {
      sigaction(kHandled[i], nullptr, &gPrevious[i]);
      // A signal the process was started to ignore stays ignored.
      gInstalled[i] = gPrevious[i].sa_handler != SIG_IGN;
      if (gInstalled[i]) install(kHandled[i], handlerFor(kHandled[i]));
    }
    gWaiting = 1;
    applyKeyWaitMode();
    held_ = true;
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

KeyWaitMode::~KeyWaitMode() {
  if (!held_) return;
  const sigset_t set = handledSignals();
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &set, &before);
  gWaiting = 0;
  restoreFoundMode();
  for (int i = 0; i < kCount; ++i) {
    if (gInstalled[i]) sigaction(kHandled[i], &gPrevious[i], nullptr);
  }
  // A signal that came during the change is delivered now, with the mode already as found.
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}
