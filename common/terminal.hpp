// The console of a real process: standard input and output, a terminal or a pipe.
// Opening it sets up the terminal handling; the console restores the terminal when it goes.
#pragma once

#include <memory>

#include "console.hpp"

std::unique_ptr<Console> openTerminalConsole();
