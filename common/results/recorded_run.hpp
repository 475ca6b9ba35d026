// A run of a program's menu with its record: the results' files in the folder of
// --esporta (or, in the page, to the host), the transcript of --trascrizione.
#pragma once

#include <functional>
#include <string_view>

#include "common/console/drawing_console.hpp"
#include "common/program/arguments.hpp"
#include "common/results/results_sink.hpp"

// A program's menu over a console and a sink (none: no record is taken).
using RecordedMenu = std::function<int(DrawingConsole&, ResultsSink*)>;

// Opens what `options` asks for, runs the menu and gives its exit status. A folder that does
// not exist or cannot be written, or a transcript that cannot be created: one line on
// standard error naming it, and status 2 before anything else is done. A file that fails
// later: the dialogue goes on; at the end one line on standard error names the first such
// file, and the status is at least 1.
int runRecorded(DrawingConsole& console, const RecordOptions& options, std::string_view program,
                const RecordedMenu& menu);
