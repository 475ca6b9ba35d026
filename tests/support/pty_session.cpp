// The pseudo-terminal harness: openpty, a keeper process that leads the session and
// reports the program's state over a pipe, and bounded reads of the terminal's output.
#include "tests/support/pty_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "tests/support/child_process.hpp"

namespace {

using Clock = std::chrono::steady_clock;

int millisecondsLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

// True when all the bytes came; false when the pipe ends or fails first, even after a part of
// them.
bool readAll(int fd, void* data, size_t size) {
  auto* bytes = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t got = read(fd, bytes, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

void writeAll(int fd, const void* data, size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t put = write(fd, bytes, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    bytes += put;
    size -= static_cast<size_t>(put);
  }
}

// The program's side of the fork: foreground group of its own, the terminal as its standard
// streams, no core files (a test may end it with SIGQUIT).
[[noreturn]] void startProgram(int slave, const std::string& program, const ExecArrays& exec) {
  // Both the program and the keeper make this call, so the group exists whichever of them runs
  // first after the fork.
  setpgid(0, 0);
  signal(SIGTTOU, SIG_IGN);  // taking the foreground from the background would stop us
  tcsetpgrp(slave, getpid());
  // Comes after tcsetpgrp because it also puts SIGTTOU back to its default.
  resetSignalsForExec();
  dup2(slave, 0);
  dup2(slave, 1);
  dup2(slave, 2);
  const rlimit noCore = {0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  execve(program.c_str(), exec.argv(), exec.envp());
  _exit(127);
}

// The keeper: session leader with the terminal as its controlling terminal, like a shell.
[[noreturn]] void keep(int slave, int report, const std::string& program, const ExecArrays& exec) {
  // A session leader without a controlling terminal is what TIOCSCTTY needs. setsid provides that,
  // as a freshly forked process does not lead a process group.
  setsid();
  ioctl(slave, TIOCSCTTY, 0);
  const pid_t child = fork();
  if (child < 0) _exit(126);
  if (child == 0) startProgram(slave, program, exec);
  setpgid(child, child);
  close(slave);
  // The pid goes first into the pipe, ahead of any status, and the constructor reads it before
  // anything else looks at the reports.
  writeAll(report, &child, sizeof child);
  for (;;) {
    int status = 0;
    // The flags make waitpid return for stops and resumptions too, not just for the end.
    if (waitpid(child, &status, WUNTRACED | WCONTINUED) < 0) {
      if (errno == EINTR) continue;
      _exit(125);
    }
    writeAll(report, &status, sizeof status);
    // The final status is written before the keeper exits, so a reader gets it before the pipe's
    // end.
    if (WIFEXITED(status) || WIFSIGNALED(status)) _exit(0);
  }
}

}  // namespace

PtySession::PtySession(const std::string& program, const PtyOptions& options) {
  winsize window{};
  window.ws_col = options.columns;
  window.ws_row = options.rows;
  if (openpty(&master_, &slave_, nullptr, nullptr, &window) != 0) {
    throw std::runtime_error("openpty failed");
  }
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(master_, F_SETFL, O_NONBLOCK);  // reads and writes are bounded by poll
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  // Taken before the fork, so the program cannot have changed the mode yet.
  tcgetattr(slave_, &initial_);
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  const ExecArrays exec(program, options.args, options.env);
  keeper_ = fork();
  if (keeper_ < 0) throw std::runtime_error("fork failed");
  if (keeper_ == 0) {
    close(master_);
    close(report[0]);
    keep(slave_, report[1], program, exec);
  }
  // With this copy of the write end closed, a keeper that dies early ends the pipe, and readAll
  // returns false instead of blocking.
  close(report[1]);
  events_ = report[0];
  pollfd ready{events_, POLLIN, 0};
  if (poll(&ready, 1, static_cast<int>(kPatience.count())) != 1 ||
      !readAll(events_, &pid_, sizeof pid_)) {
    throw std::runtime_error("the keeper did not start the program");
  }
}

PtySession::~PtySession() {
  // The pid is signalled only if no final status has been seen: once the keeper has reaped the
  // program, the number may belong to another process. waitExit then picks up the status of the
  // kill.
  if (!final_) {
    kill(pid_, SIGKILL);
    waitExit();
  }
  const auto deadline = Clock::now() + kPatience;
  int status = 0;
  // The keeper normally exits right after its last report; the bound covers one that does not.
  while (waitpid(keeper_, &status, WNOHANG) == 0) {
    if (Clock::now() >= deadline) {
      kill(keeper_, SIGKILL);
      waitpid(keeper_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  close(events_);
  close(slave_);
  close(master_);
}

void PtySession::type(std::string_view bytes) {
  // Bounded: a program that reads nothing while the terminal's input queue fills must fail
  // the test, not hang it.
  const auto deadline = Clock::now() + kPatience;
  while (!bytes.empty()) {
    // One deadline covers all the bytes, so partial writes and retries after EAGAIN do not extend
    // the wait.
    pollfd ready{master_, POLLOUT, 0};
    if (poll(&ready, 1, millisecondsLeft(deadline)) <= 0) {
      throw std::runtime_error("the terminal took no more input");
    }
    const ssize_t put = write(master_, bytes.data(), bytes.size());
    if (put < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (put <= 0) throw std::runtime_error("writing to the terminal failed");
    bytes.remove_prefix(static_cast<size_t>(put));
  }
}

void PtySession::readOutput(Duration timeout) {
  pollfd ready{master_, POLLIN, 0};
  // A timeout or a poll error leaves output_ as it was; the callers keep their own deadlines and
  // call again.
  if (poll(&ready, 1, static_cast<int>(timeout.count())) <= 0) return;
  char buffer[4096];
  const ssize_t got = read(master_, buffer, sizeof buffer);
  if (got > 0) output_.append(buffer, static_cast<size_t>(got));
}

bool PtySession::expect(std::string_view marker, Duration timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    // Each search starts again at the mark, so a marker split over two reads is found: with "ab"
    // then "cd" read and "bc" sought, it is at 1 and the mark moves to 3. Searching before the
    // deadline check lets text already read match even with a zero timeout.
    const size_t at = output_.find(marker, mark_);
    if (at != std::string::npos) {
      mark_ = at + marker.size();
      return true;
    }
    if (Clock::now() >= deadline) return false;
    readOutput(Duration(millisecondsLeft(deadline)));
  }
}

std::string PtySession::readFor(Duration time) {
  const auto deadline = Clock::now() + time;
  while (Clock::now() < deadline) readOutput(Duration(millisecondsLeft(deadline)));
  // Includes bytes that an earlier expect read but did not match, since those also lie after the
  // mark.
  std::string text = output_.substr(mark_);
  mark_ = output_.size();
  return text;
}

termios PtySession::mode() const {
  termios now{};
  tcgetattr(slave_, &now);
  return now;
}

bool PtySession::waitForMode(const std::function<bool(const termios&)>& test, Duration timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    // The mode is polled because a change of it sends no notice here. Testing before the deadline
    // check gives at least one look, even with a zero timeout.
    if (test(mode())) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void PtySession::signal(int sig) const {
  kill(pid_, sig);
}

void PtySession::resize(unsigned short columns, unsigned short rows) const {
  winsize window{};
  window.ws_col = columns;
  window.ws_row = rows;
  ioctl(master_, TIOCSWINSZ, &window);
}

void PtySession::collectEvents(Duration timeout) {
  pollfd ready{events_, POLLIN, 0};
  int wait = static_cast<int>(timeout.count());
  // Waits up to the timeout for the first report, then takes those already in the pipe without
  // waiting. It stops at the final status, after which the pipe has nothing more to give.
  while (!final_ && poll(&ready, 1, wait) == 1) {
    int status = 0;
    if (!readAll(events_, &status, sizeof status)) break;
    pending_.push_back(status);
    if (WIFEXITED(status) || WIFSIGNALED(status)) final_ = status;
    wait = 0;
  }
}

std::optional<int> PtySession::nextEvent(Duration timeout) {
  // Reports already queued are handed out first, in the order they came, without touching the
  // pipe.
  if (pending_.empty()) collectEvents(timeout);
  if (pending_.empty()) return std::nullopt;
  const int status = pending_.front();
  pending_.pop_front();
  return status;
}

std::optional<int> PtySession::waitExit(Duration timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!final_ && Clock::now() < deadline) collectEvents(Duration(millisecondsLeft(deadline)));
  // Drops the stops and resumptions passed over, and the queued final status with them, so a later
  // nextEvent returns nullopt at once.
  if (final_) pending_.clear();
  return final_;
}

bool PtySession::running() {
  // Takes what has been reported so far without waiting; the reports stay queued for nextEvent.
  collectEvents(Duration(0));
  return !final_;
}

bool sameMode(const termios& a, const termios& b) {
  // Compared field by field, so that padding in the structure cannot make equal modes differ.
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

bool keyWaitMode(const termios& mode) {
  // Both flags must be off here and both on in lineMode, so a mode with just one of them satisfies
  // neither test.
  return (mode.c_lflag & (ICANON | ECHO)) == 0;
}

bool lineMode(const termios& mode) {
  return (mode.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO);
}

ScreenModes screenModes(std::string_view output) {
  ScreenModes modes;
  for (size_t at = output.find("\x1b["); at != std::string_view::npos;
       at = output.find("\x1b[", at + 2)) {
    // A sequence runs to its first byte from 0x40 to 0x7e. In "\x1b[?25l" the parameters are "?25"
    // and the final byte is 'l', which hides the cursor. Later sequences override earlier ones.
    size_t end = at + 2;
    while (end < output.size() && !(output[end] >= 0x40 && output[end] <= 0x7e)) ++end;
    // A sequence cut off by the end of the output has no final byte and changes nothing.
    if (end == output.size()) break;
    const std::string_view params = output.substr(at + 2, end - at - 2);
    const char final = output[end];
    if (params == "?1049" && (final == 'h' || final == 'l')) modes.alternate = final == 'h';
    if (params == "?25" && (final == 'h' || final == 'l')) modes.cursorHidden = final == 'l';
    // "\x1b[m" and "\x1b[0m" clear the colour; other parameters, as in "\x1b[31m", count as
    // setting one.
    if (final == 'm') modes.coloured = !(params.empty() || params == "0");
  }
  return modes;
}
