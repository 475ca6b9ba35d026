// The pipe harness: fork, exec, then one poll loop that feeds the input and gathers the
// output until the output pipes end, a bounded wait for the exit status, then the files.
#include "tests/support/pipe_run.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <thread>

#include "tests/support/child_process.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// SIGPIPE ignored in the test process while it feeds a program that may stop reading.
class IgnoreSigpipe {
 public:
  IgnoreSigpipe() {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // With the signal ignored, a write to a pipe without a reader fails with EPIPE, which the poll
    // loop takes as the end of the input, instead of killing the test process.
    sigaction(SIGPIPE, &ignore, &previous_);
  }
  ~IgnoreSigpipe() { sigaction(SIGPIPE, &previous_, nullptr); }
  IgnoreSigpipe(const IgnoreSigpipe&) = delete;
  IgnoreSigpipe& operator=(const IgnoreSigpipe&) = delete;

 private:
  struct sigaction previous_ = {};
};

// The -1 makes a second call a no-op, and poll skips negative descriptors, so a closed pipe can
// stay in its array.
void closeFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

int millisecondsLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  // Clamped because poll takes a negative timeout as "wait without limit".
  return left < 0 ? 0 : static_cast<int>(left);
}

// Takes what one output pipe has; closes it at its end.
void drain(int& fd, short revents, std::string& text) {
  // Any event leads to a read, not just POLLIN: a pipe whose writers have gone may report POLLHUP
  // alone, and the read of 0 bytes is what closes it.
  if (fd < 0 || revents == 0) return;
  char buffer[65536];
  const ssize_t got = read(fd, buffer, sizeof buffer);
  if (got > 0) {
    text.append(buffer, static_cast<size_t>(got));
  } else if (got == 0 || errno != EINTR) {
    closeFd(fd);
  }
}

// An unnamed regular file holding the bytes, its offset at the start; -1 when none can be made.
int fileWith(std::string_view bytes) {
  char name[] = "/tmp/pipe_run_XXXXXX";
  const int fd = mkostemp(name, O_CLOEXEC);
  if (fd < 0) return -1;
  // The file lives on through its open descriptor, so nothing is left to clean up on any path.
  unlink(name);
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put <= 0) {
      close(fd);
      return -1;
    }
    done += static_cast<size_t>(put);
  }
  lseek(fd, 0, SEEK_SET);
  return fd;
}

// The whole content of a regular file, from its start.
std::string contentOf(int fd) {
  std::string text;
  char buffer[65536];
  for (off_t at = 0;;) {
    // Reading by position is independent of the offset, which the program's writes have left at
    // the end of the file.
    const ssize_t got = pread(fd, buffer, sizeof buffer, at);
    if (got <= 0) return text;
    text.append(buffer, static_cast<size_t>(got));
    at += got;
  }
}

}  // namespace

bool PipeResult::exitedWith(int code) const {
  return !timedOut && WIFEXITED(status) && WEXITSTATUS(status) == code;
}
bool PipeResult::killedBy(int sig) const {
  // A run that timed out was ended by the harness's own SIGKILL, so without the timedOut check it
  // would pass for a program killed by that signal.
  return !timedOut && WIFSIGNALED(status) && WTERMSIG(status) == sig;
}

PipeResult runPiped(const std::string& program, std::string_view input,
                    const PipeOptions& options) {
  int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2];
  const bool outputPiped = options.output == Output::Pipe || options.output == Output::ReaderGone;
  if ((!options.inputFromFile && pipe2(in, O_CLOEXEC) != 0) ||
      (outputPiped && pipe2(out, O_CLOEXEC) != 0) || pipe2(err, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe2 failed");
  }
  if (options.inputFromFile && (in[0] = fileWith(input)) < 0) {
    throw std::runtime_error("no file for the input");
  }
  if (options.output == Output::ReaderGone) closeFd(out[0]);  // nobody will ever read it
  if (options.output == Output::File && (out[1] = fileWith("")) < 0) {
    throw std::runtime_error("no file for the output");
  }
  if (options.output == Output::DevFull && (out[1] = open("/dev/full", O_WRONLY | O_CLOEXEC)) < 0) {
    throw std::runtime_error("no /dev/full");
  }
  // Built before the fork, so that the child needs no allocation between fork and execve.
  const ExecArrays exec(program, options.args, options.env);
  const IgnoreSigpipe quiet;
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    resetSignalsForExec();
    // Must follow the reset, which would undo it; an ignored signal stays ignored across execve.
    if (options.ignoreSigpipe) signal(SIGPIPE, SIG_IGN);
    // The copies made by dup2 lack the close-on-exec flag, so they survive execve while the
    // original descriptors close.
    dup2(in[0], 0);
    if (options.output == Output::Closed) {
      close(1);
    } else {
      dup2(out[1], 1);
    }
    dup2(err[1], 2);
    execve(program.c_str(), exec.argv(), exec.envp());
    // Reached when execve fails. _exit skips the exit handlers and the stdio buffers copied from
    // the test process.
    _exit(127);
  }
  const int inputFile = options.inputFromFile ? in[0] : -1;
  if (!options.inputFromFile) close(in[0]);
  // While the parent held a write end, the output pipe would not reach its end when the program
  // exits. An output file stays open to be read back.
  if (options.output != Output::File) closeFd(out[1]);
  close(err[1]);
  int toChild = in[1];
  int fromChild = out[0];
  int errors = err[0];
  // POLLOUT promises some room, not room for the whole input. A blocking write could wait on a
  // program that is itself blocked on a full output pipe nobody is reading.
  if (toChild >= 0) fcntl(toChild, F_SETFL, O_NONBLOCK);

  PipeResult result;
  const auto deadline = Clock::now() + options.timeout;
  // Empty input is closed here so that the program sees its end at once, without a zero-byte
  // write.
  if (input.empty()) closeFd(toChild);
  while ((fromChild >= 0 || errors >= 0) && Clock::now() < deadline) {
    pollfd fds[3] = {{toChild, POLLOUT, 0}, {fromChild, POLLIN, 0}, {errors, POLLIN, 0}};
    // After EINTR the revents are still 0 from the initialiser, so the round does nothing and the
    // loop polls again.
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
    // A limit, not an exact count: with a limit of 10 and a first read of 4096 bytes, out holds
    // all 4096 when the pipe closes.
    if (options.closeOutputAfter && result.out.size() >= *options.closeOutputAfter) {
      closeFd(fromChild);
    }
  }
  closeFd(toChild);
  closeFd(fromChild);
  closeFd(errors);
  while (waitpid(pid, &result.status, WNOHANG) == 0) {
    // Checked after waitpid, so a program that has already ended is not marked as timed out even
    // when the deadline has passed.
    if (Clock::now() >= deadline) {
      result.timedOut = true;
      kill(pid, SIGKILL);
      waitpid(pid, &result.status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (inputFile >= 0) {
    // The child's standard input shares its file offset with this descriptor, so the offset tells
    // how far the program has read.
    result.inputTaken = static_cast<size_t>(lseek(inputFile, 0, SEEK_CUR));
    close(inputFile);
  }
  if (options.output == Output::File) {
    result.out = contentOf(out[1]);
    close(out[1]);
  }
  return result;
}
