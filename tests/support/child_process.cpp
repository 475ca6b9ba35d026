// Environment and exec arrays for programs started by the end-to-end harnesses.
#include "tests/support/child_process.hpp"

#include <signal.h>

#include <cstdlib>

std::vector<std::string> childEnvironment(const std::vector<std::string>& settings) {
  std::vector<std::string> env = {"PATH=/usr/bin:/bin", "TERM=xterm"};
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    // A variable the caller has not set is left out rather than passed on empty.
    if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
  }
  env.insert(env.end(), settings.begin(), settings.end());
  return env;
}

ExecArrays::ExecArrays(const std::string& program, const std::vector<std::string>& args,
                       const std::vector<std::string>& env) {
  strings_.reserve(1 + args.size() + env.size());
  strings_.push_back(program);
  strings_.insert(strings_.end(), args.begin(), args.end());
  strings_.insert(strings_.end(), env.begin(), env.end());
  const size_t argc = 1 + args.size();
  // Pointers are taken once strings_ is complete, since a reallocation moves the characters of
  // short strings. With two args argc is 3, so strings 0 to 2 go to argv_ and the rest to envp_.
  for (size_t i = 0; i < strings_.size(); ++i) {
    (i < argc ? argv_ : envp_).push_back(strings_[i].data());
  }
  argv_.push_back(nullptr);
  envp_.push_back(nullptr);
}

void resetSignalsForExec() {
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  // execve resets caught signals by itself but leaves ignored ones ignored, hence the explicit
  // loop. SIGKILL and SIGSTOP refuse the call, which does no harm as they keep their default
  // anyway.
  for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &action, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}
