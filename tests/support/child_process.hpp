// What the end-to-end harnesses share about starting a program: its environment, and the
// argument and environment arrays that execve wants, built before the fork.
#pragma once

#include <string>
#include <vector>

// A small fixed environment for a program under test, so the tests do not depend on the
// caller's locale or terminal: PATH and TERM, the sanitizer options of the caller (so a
// sanitizer build reports as it was told), then the given NAME=value settings.
std::vector<std::string> childEnvironment(const std::vector<std::string>& settings = {});

// Null-terminated arrays of pointers into the strings, which must outlive them.
class ExecArrays {
 public:
  ExecArrays(const std::string& program, const std::vector<std::string>& args,
             const std::vector<std::string>& env);
  ExecArrays(const ExecArrays&) = delete;
  ExecArrays& operator=(const ExecArrays&) = delete;
  char* const* argv() const { return argv_.data(); }
  char* const* envp() const { return envp_.data(); }

 private:
  std::vector<std::string> strings_;
  std::vector<char*> argv_;
  std::vector<char*> envp_;
};

// In a forked child just before execve: default dispositions for every signal and an
// empty signal mask, whatever the test process had. Async-signal-safe.
void resetSignalsForExec();
