// The sampling program's entry point: it opens the process console, answers its command
// line or runs the menu, with its record and the graphics screen that suits the session.
#include "common/console/terminal.hpp"
#include "common/results/recorded_run.hpp"
#include "urna/graphics/open_screen.hpp"
#include "urna/urna.hpp"
#include "urna/uso.hpp"

int main(int argc, char** argv) {
  const auto console = openTerminalConsole();
  const CommandLine line = answerCommandLine(argc, argv, kUsoUrna, *console);
  if (line.status) return *line.status;
  return runRecorded(
      *console, line.record, kUsoUrna.name,
      [](DrawingConsole& c, ResultsSink* results) { return runUrna(c, openScreen, results); });
}
