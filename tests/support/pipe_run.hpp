// Runs a program with its standard input, output and error on pipes (or files): the input
// bytes go in, the output bytes and the exit status come back, within a time bound.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where the program's standard output goes.
enum class Output {
  Pipe,        // read back while it runs
  File,        // a regular file, read back at the end
  DevFull,     // /dev/full: every write fails with "No space left on device"
  ReaderGone,  // a pipe whose reader has gone before the program starts
  Closed,      // no standard output at all
};

struct PipeOptions {
  std::vector<std::string> args;
  std::vector<std::string> env = {};  // exactly the program's environment (see childEnvironment)
  // Then the program is killed and timedOut set: far beyond any run of a loaded machine.
  std::chrono::milliseconds timeout{60000};
  Output output = Output::Pipe;
  // Stop reading standard output and close it once this many bytes have come, so that the
  // program's next writes fail.
  std::optional<size_t> closeOutputAfter;
  bool ignoreSigpipe = false;  // start the program with SIGPIPE ignored
  bool inputFromFile = false;  // standard input a regular file holding the input, not a pipe
};

struct PipeResult {
  std::string out;
  std::string err;
  int status = 0;  // as waitpid gives it
  bool timedOut = false;
  // Bytes of the input the program's pipe accepted before it closed; from a file, the bytes
  // the program read.
  size_t inputTaken = 0;

  bool exitedWith(int code) const;
  bool killedBy(int sig) const;
};

// The whole input is written (standard input then closes) while the output is read.
PipeResult runPiped(const std::string& program, std::string_view input,
                    const PipeOptions& options = {});
