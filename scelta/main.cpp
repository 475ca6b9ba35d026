// The decision program's entry point: it opens the process console, answers its command
// line or runs the menu.
#include "scelta.hpp"
#include "terminal.hpp"
#include "uso.hpp"

int main(int argc, char** argv) {
  const auto console = openTerminalConsole();
  if (const auto status = answerCommandLine(argc, argv, kUsoScelta, *console)) return *status;
  return runScelta(*console);
}
