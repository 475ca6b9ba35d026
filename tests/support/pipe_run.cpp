// The pipe harness: fork, exec, then one poll loop that feeds the input and gathers the
// output until both output pipes end, and a bounded wait for the exit status.
#include "pipe_run.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <thread>

#include "child_process.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// SIGPIPE ignored in the test process while it feeds a program that may stop reading.
class IgnoreSigpipe {
 public:
  IgnoreSigpipe() {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &previous_);
  }
  ~IgnoreSigpipe() { sigaction(SIGPIPE, &previous_, nullptr); }
  IgnoreSigpipe(const IgnoreSigpipe&) = delete;
  IgnoreSigpipe& operator=(const IgnoreSigpipe&) = delete;

 private:
  struct sigaction previous_ = {};
};

void closeFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

int millisecondsLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

// Takes what one output pipe has; closes it at its end.
void drain(int& fd, short revents, std::string& text) {
  if (fd < 0 || revents == 0) return;
  char buffer[65536];
  const ssize_t got = read(fd, buffer, sizeof buffer);
  if (got > 0) {
    text.append(buffer, static_cast<size_t>(got));
  } else if (got == 0 || errno != EINTR) {
    closeFd(fd);
  }
}

}  // namespace

bool PipeResult::exitedWith(int code) const {
  return !timedOut && WIFEXITED(status) && WEXITSTATUS(status) == code;
}
bool PipeResult::killedBy(int sig) const {
  return !timedOut && WIFSIGNALED(status) && WTERMSIG(status) == sig;
}

PipeResult runPiped(const std::string& program, std::string_view input,
                    const PipeOptions& options) {
  int in[2], out[2], err[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe2 failed");
  }
  const ExecArrays exec(program, options.args, options.env);
  const IgnoreSigpipe quiet;
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    resetSignalsForExec();
    if (options.ignoreSigpipe) signal(SIGPIPE, SIG_IGN);
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    execve(program.c_str(), exec.argv(), exec.envp());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  int toChild = in[1];
  int fromChild = out[0];
  int errors = err[0];
  fcntl(toChild, F_SETFL, O_NONBLOCK);

  PipeResult result;
  const auto deadline = Clock::now() + options.timeout;
  if (input.empty()) closeFd(toChild);
  while ((fromChild >= 0 || errors >= 0) && Clock::now() < deadline) {
    pollfd fds[3] = {{toChild, POLLOUT, 0}, {fromChild, POLLIN, 0}, {errors, POLLIN, 0}};
    if (poll(fds, 3, millisecondsLeft(deadline)) < 0 && errno != EINTR) break;
    if (toChild >= 0 && fds[0].revents != 0) {
      const ssize_t put =
          write(toChild, input.data() + result.inputTaken, input.size() - result.inputTaken);
      if (put > 0) result.inputTaken += static_cast<size_t>(put);
      if ((put < 0 && errno != EAGAIN && errno != EINTR) || result.inputTaken == input.size()) {
        closeFd(toChild);
      }
    }
    drain(fromChild, fds[1].revents, result.out);
    drain(errors, fds[2].revents, result.err);
    if (options.closeOutputAfter && result.out.size() >= *options.closeOutputAfter) {
      closeFd(fromChild);
    }
  }
  closeFd(toChild);
  closeFd(fromChild);
  closeFd(errors);
  while (waitpid(pid, &result.status, WNOHANG) == 0) {
    if (Clock::now() >= deadline) {
      result.timedOut = true;
      kill(pid, SIGKILL);
      waitpid(pid, &result.status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return result;
}
