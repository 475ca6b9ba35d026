// The key-wait mode with termios, the screen state's undo and redo bytes, and the signal
// handlers that keep the terminal as it was found whatever ends or suspends the process.
#include "common/console/terminal_state_posix.hpp"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/console/escapes.hpp"

namespace {

// Shared with the signal handlers, so kept to plain data. The handled signals are blocked
// whenever these change.
termios gFound;                        // the mode the key wait found
volatile sig_atomic_t gModeFd = -1;    // the terminal whose mode is changed
volatile sig_atomic_t gModeOn = 0;     // the terminal is in the key-wait mode now
volatile sig_atomic_t gKeyWait = 0;    // a key wait is in progress
volatile sig_atomic_t gScreenFd = -1;  // where the screen state's bytes go

// Each text starts with the cancel byte, so it lands whole even when a signal cut the
// program's own output short in the middle of a sequence.
constexpr size_t kBytes = 128;
char gUndo[kBytes];
char gRedo[kBytes];
volatile sig_atomic_t gUndoLength = 0;
volatile sig_atomic_t gRedoLength = 0;

int gRedrawPipe[2] = {-1, -1};

constexpr int kHandled[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH};
constexpr int kCount = sizeof kHandled / sizeof kHandled[0];
struct sigaction gPrevious[kCount];  // the dispositions found, given back when all is undone
bool gInstalled[kCount] = {};
bool gAnyInstalled = false;
volatile sig_atomic_t gContinueHandled = 0;

// Async-signal-safe: a loop over write(2).
void writeAll(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    const ssize_t put = ::write(fd, bytes, length);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    bytes += put;
    length -= static_cast<size_t>(put);
  }
}

void setMode(const termios& mode) {
  while (tcsetattr(gModeFd, TCSANOW, &mode) != 0 && errno == EINTR) {
  }
}

void applyKeyWaitMode() {
  termios mode = gFound;
  mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  setMode(mode);
  gModeOn = 1;
}

// The terminal's mode as found, if the key-wait mode is on. Async-signal-safe.
void restoreMode() {
  if (gModeOn != 0) {
    setMode(gFound);
    gModeOn = 0;
  }
}

// Tells the key wait, through the pipe it polls, to draw the screen again.
void askRedraw() {
  if (gRedrawPipe[1] >= 0) writeAll(gRedrawPipe[1], "r", 1);
}

// Everything back as found. Idempotent and async-signal-safe: it runs from the handlers
// and from the exit hook. The recorded state stays, to be applied again on resumption.
void undoAll() {
  restoreMode();
  if (gUndoLength > 0) writeAll(gScreenFd, gUndo, static_cast<size_t>(gUndoLength));
}

// What the record says, applied again: after a stop, or after a shell set its own mode.
void applyAll() {
  if (gKeyWait != 0) applyKeyWaitMode();
  if (gRedoLength > 0) {
    writeAll(gScreenFd, gRedo, static_cast<size_t>(gRedoLength));
    askRedraw();
  }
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
  undoAll();
  setDefault(sig);
  unblock(sig);
  raise(sig);
}

void onContinue(int) {
  const int saved = errno;
  applyAll();  // the shell may have set its own mode meanwhile
  errno = saved;
}

void onResize(int) {
  const int saved = errno;
  if (gRedoLength > 0) askRedraw();
  errno = saved;
}

// Ctrl-Z: stop with the terminal as found; the resumption puts it all back.
void onStop(int sig) {
  const int saved = errno;
  undoAll();
  setDefault(sig);
  unblock(sig);
  raise(sig);  // the process stops here until SIGCONT
  install(sig, onStop);
  // SIGCONT's own handler applies the record once this one returns, unless the process
  // was started with SIGCONT ignored.
  if (gContinueHandled == 0) applyAll();
  errno = saved;
}

void (*handlerFor(int sig))(int) {
  if (sig == SIGTSTP) return onStop;
  if (sig == SIGCONT) return onContinue;
  if (sig == SIGWINCH) return onResize;
  return onEnding;
}

void registerExitHook() {
  static const bool registered = std::atexit(undoAll) == 0;
  (void)registered;
}

// With the handled signals blocked: the handlers are there exactly while something is
// recorded.
void updateHandlers() {
  const bool wanted = gKeyWait != 0 || gUndoLength > 0;
  if (wanted == gAnyInstalled) return;
  if (wanted) {
    registerExitHook();
    for (int i = 0; i < kCount; ++i) {
      sigaction(kHandled[i], nullptr, &gPrevious[i]);
      // A signal the process was started to ignore stays ignored.
      gInstalled[i] = gPrevious[i].sa_handler != SIG_IGN;
      if (gInstalled[i]) install(kHandled[i], handlerFor(kHandled[i]));
      if (kHandled[i] == SIGCONT) gContinueHandled = gInstalled[i] ? 1 : 0;
    }
  } else {
    for (int i = 0; i < kCount; ++i) {
      if (gInstalled[i]) sigaction(kHandled[i], &gPrevious[i], nullptr);
    }
  }
  gAnyInstalled = wanted;
}

// Blocks the handled signals for the life of a change to the record; a signal that came
// meanwhile is delivered at the end, with the record already consistent.
class Blocked {
 public:
  Blocked() {
    const sigset_t set = handledSignals();
    pthread_sigmask(SIG_BLOCK, &set, &before_);
  }
  ~Blocked() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  Blocked(const Blocked&) = delete;
  Blocked& operator=(const Blocked&) = delete;

 private:
  sigset_t before_;
};

void keep(char* into, volatile sig_atomic_t& length, std::string_view bytes) {
  if (bytes.empty()) {
    length = 0;
    return;
  }
  const size_t cancel = std::strlen(esc::kCancelSequence);
  const size_t kept = std::min(bytes.size(), kBytes - cancel);
  std::memcpy(into, esc::kCancelSequence, cancel);
  std::memcpy(into + cancel, bytes.data(), kept);
  length = static_cast<sig_atomic_t>(cancel + kept);
}

}  // namespace

namespace terminal_state {

bool enterKeyWait(int fd) {
  if (gKeyWait != 0) return false;  // a key wait does not nest
  const Blocked blocked;
  if (tcgetattr(fd, &gFound) != 0) return false;
  gModeFd = fd;
  gKeyWait = 1;
  updateHandlers();
  applyKeyWaitMode();
  return true;
}

void leaveKeyWait() {
  const Blocked blocked;
  gKeyWait = 0;
  restoreMode();
  updateHandlers();
}

void recordScreen(int fd, std::string_view undo, std::string_view redo) {
  const Blocked blocked;
  if (gRedrawPipe[0] < 0 && !redo.empty() && pipe(gRedrawPipe) == 0) {
    for (const int end : gRedrawPipe) {
      fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
      fcntl(end, F_SETFD, FD_CLOEXEC);
    }
  }
  gScreenFd = fd;
  keep(gUndo, gUndoLength, undo);
  keep(gRedo, gRedoLength, redo);
  updateHandlers();
}

int redrawDescriptor() {
  return gRedrawPipe[0];
}

bool takeRedraw() {
  if (gRedrawPipe[0] < 0) return false;
  bool any = false;
  char drained[64];
  for (;;) {
    const ssize_t got = ::read(gRedrawPipe[0], drained, sizeof drained);
    if (got > 0) {
      any = true;
    } else if (!(got < 0 && errno == EINTR)) {
      break;
    }
  }
  return any;
}

}  // namespace terminal_state
