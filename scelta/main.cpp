// The decision program's entry point: it opens the process console and runs the menu.
#include "scelta.hpp"
#include "terminal.hpp"

int main() {
  const auto console = openTerminalConsole();
  return runScelta(*console);
}
