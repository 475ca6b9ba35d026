// The sampling program's entry point: it answers its command line, or opens the process
// console and runs the menu with the graphics screen that suits the session.
#include "open_screen.hpp"
#include "terminal.hpp"
#include "urna.hpp"
#include "uso.hpp"

int main(int argc, char** argv) {
  if (const auto status = answerCommandLine(argc, argv, kUsoUrna)) return *status;
  const auto console = openTerminalConsole();
  return runUrna(*console, openScreen);
}
