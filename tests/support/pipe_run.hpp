// Runs a program with its standard input, output and error on pipes: the input bytes go in,
// the output bytes and the exit status come back, within a time bound.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct PipeOptions {
  std::vector<std::string> args;
  std::vector<std::string> env = {};  // exactly the program's environment (see childEnvironment)
  std::chrono::milliseconds timeout{10000};  // then the program is killed and timedOut set
  // Stop reading standard output and close it once this many bytes have come, so that the
  // program's next writes fail.
  std::optional<size_t> closeOutputAfter;
  bool ignoreSigpipe = false;  // start the program with SIGPIPE ignored
};

struct PipeResult {
  std::string out;
  std::string err;
  int status = 0;  // as waitpid gives it
  bool timedOut = false;
  size_t inputTaken = 0;  // bytes of the input the program's pipe accepted before it closed

  bool exitedWith(int code) const;
  bool killedBy(int sig) const;
};

// The whole input is written (standard input then closes) while the output is read.
PipeResult runPiped(const std::string& program, std::string_view input,
                    const PipeOptions& options = {});
