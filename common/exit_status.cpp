// The end of a run's output and its exit status, and the one line on standard error that
// tells a failure to write.
#include "exit_status.hpp"

#include <cstdio>
#include <string>
#include <system_error>

int closeOutput(Console& console, std::string_view program) {
  const std::error_code unwritten = console.close();
  if (!unwritten) return kExitDone;
  const std::string line =
      std::string(program) + ": impossibile scrivere l'output: " + unwritten.message() + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  return kExitUnwritten;
}
