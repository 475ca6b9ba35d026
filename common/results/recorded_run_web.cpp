// A run with its record in the page: the results go to the page's host, which shows them in
// its results view and saves them; the page has no folder or file of its own to write to.
#include "common/program/exit_status.hpp"
#include "common/results/recorded_run.hpp"
#include "common/results/results_host.hpp"

int runRecorded(DrawingConsole& console, const RecordOptions& options, std::string_view program,
                const RecordedMenu& menu) {
  if (options.folder || options.transcript) {
    tellFailure(
        program,
        "--esporta e --trascrizione non servono nella pagina, che tiene i risultati nella sua "
        "vista Risultati");
    return kExitBadArguments;
  }
  const auto host = openHostResults();
  return menu(console, host.get());
}
