// The sampling program's entry point: it opens the process console and runs the menu.
#include "terminal.hpp"
#include "urna.hpp"

int main() {
  const auto console = openTerminalConsole();
  return runUrna(*console);
}
