// The sampling program's entry point: it opens the process console, answers its command
// line or runs the menu, with its record and the graphics screen that suits the session.
#include "open_screen.hpp"
#include "recorded_run.hpp"
#include "terminal.hpp"
#include "urna.hpp"
#include "uso.hpp"

int main(int argc, char** argv) {
  const auto console = openTerminalConsole();
  const CommandLine line = answerCommandLine(argc, argv, kUsoUrna, *console);
  if (line.status) return *line.status;
  return runRecorded(*console, line.record, kUsoUrna.name, [](Console& c, ResultsSink* results) {
    return runUrna(c, openScreen, results);
  });
}
