// The virtual X server: started on the first free display number of a few tries, and waited
// for until its socket and its lock are there.
#include "tests/support/x_server.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "tests/support/child_process.hpp"
#include "tests/support/pty_session.hpp"

namespace {

// A stat that fails for whatever reason counts as absence.
bool exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

}  // namespace

// Only looks and reserves nothing: two tests asking at once can get the same number, which is why
// the constructor checks the lock's owner afterwards.
int freeDisplay(int from) {
  for (int n = from; n < from + 100; ++n) {
    const std::string number = std::to_string(n);
    if (!exists("/tmp/.X11-unix/X" + number) && !exists("/tmp/.X" + number + "-lock")) return n;
  }
  return -1;
}

XServer::XServer(const std::string& binary, const std::string& screen) {
  if (!exists(binary)) return;
  for (int tries = 0; tries < 5 && pid_ < 0; ++tries) {
    // The process id spreads tests that run side by side: with id 1234 the search starts at 165,
    // and at 185 on the next try.
    display_ = freeDisplay(151 + static_cast<int>(getpid() % 20) + tries * 20);
    if (display_ < 0) return;
    // Built before the fork, so that the child finds its argument arrays ready.
    const ExecArrays exec(binary, {display(), "-nolisten", "tcp", "-screen", "0", screen},
                          childEnvironment());
    const pid_t pid = fork();
    if (pid == 0) {
      resetSignalsForExec();
      const int nowhere = open("/dev/null", O_WRONLY);
      dup2(nowhere, STDOUT_FILENO);
      dup2(nowhere, STDERR_FILENO);
      execve(binary.c_str(), exec.argv(), exec.envp());
      _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + PtySession::kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
      if (exists("/tmp/.X11-unix/X" + std::to_string(display_)) && locksDisplay(pid)) {
        pid_ = pid;
        break;
      }
      // Reaps a server that ended by itself; the check after the loop then gets an error, not 0,
      // and no signal goes to a process id already given back.
      if (waitpid(pid, nullptr, WNOHANG) == pid) break;  // it could not start here
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (pid_ < 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
}

bool XServer::locksDisplay(pid_t pid) const {
  std::ifstream lock("/tmp/.X" + std::to_string(display_) + "-lock");
  long holder = 0;
  return static_cast<bool>(lock >> holder) && holder == pid;
}

void XServer::stop() {
  // A second call does nothing, so the destructor may follow an explicit stop.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}
