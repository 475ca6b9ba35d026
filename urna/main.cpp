// The sampling program's entry point: it opens the process console, answers its command
// line or runs the menu with the graphics screen that suits the session.
#include "open_screen.hpp"
#include "terminal.hpp"
#include "urna.hpp"
#include "uso.hpp"

int main(int argc, char** argv) {
  const auto console = openTerminalConsole();
  if (const auto status = answerCommandLine(argc, argv, kUsoUrna, *console)) return *status;
  return runUrna(*console, openScreen);
}
