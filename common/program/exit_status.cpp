// The end of a run: the menu left or the input ended, the output closed, and the one line
// on standard error that tells a failure to write.
#include "common/program/exit_status.hpp"

#include <cstdio>
#include <string>
#include <system_error>

#include "common/text/entry.hpp"

void tellFailure(std::string_view program, std::string_view what) {
  const std::string line = std::string(program) + ": " + std::string(what) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

int closeOutput(Console& console, std::string_view program) {
  const std::error_code unwritten = console.close();
  if (!unwritten) return kExitDone;
  tellFailure(program, "impossibile scrivere l'output: " + unwritten.message());
  return kExitUnwritten;
}

int runMenu(Console& console, std::string_view program, const std::function<void()>& menu) {
  try {
    menu();
  } catch (const InputEnded&) {
    console.write("\n");  // leave the shell prompt on a line of its own
  }
  return closeOutput(console, program);
}
