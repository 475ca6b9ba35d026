// The console of a real process: standard input and output, a terminal or a pipe.
// Each platform's back-end file defines it over the shared core (terminal_core.hpp).
#pragma once

#include <memory>
#include <string_view>

#include "common/console/drawing_console.hpp"

// The programs' mains call this once and keep the console for the whole run.
std::unique_ptr<DrawingConsole> openTerminalConsole();

// The keys that end the input on this platform's console, as the help names them.
extern const std::string_view kEndOfInputKeys;

// How this platform's console writes the accented letters, as the help tells it.
extern const std::string_view kAccentsNote;
