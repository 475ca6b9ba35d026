// The decision program's entry point: it answers its command line, or opens the process
// console and runs the menu.
#include "scelta.hpp"
#include "terminal.hpp"
#include "uso.hpp"

int main(int argc, char** argv) {
  if (const auto status = answerCommandLine(argc, argv, kUsoScelta)) return *status;
  const auto console = openTerminalConsole();
  return runScelta(*console);
}
