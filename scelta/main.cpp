// The decision program's entry point: it opens the process console, answers its command
// line or runs the menu with its record.
#include "common/console/terminal.hpp"
#include "common/results/recorded_run.hpp"
#include "scelta/scelta.hpp"
#include "scelta/uso.hpp"

int main(int argc, char** argv) {
  const auto console = openTerminalConsole();
  const CommandLine line = answerCommandLine(argc, argv, kUsoScelta, *console);
  if (line.status) return *line.status;
  return runRecorded(*console, line.record, kUsoScelta.name,
                     [](Console& c, ResultsSink* results) { return runScelta(c, results); });
}
