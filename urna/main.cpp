// The sampling program's entry point: it opens the process console and runs the menu
// with the graphics screen that suits the session.
#include "open_screen.hpp"
#include "terminal.hpp"
#include "urna.hpp"

int main() {
  const auto console = openTerminalConsole();
  return runUrna(*console, openScreen);
}
