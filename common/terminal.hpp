// The console of a real process: standard input and output, a terminal or a pipe.
// The terminal's mode changes only for the length of each key wait and is always given back.
#pragma once

#include <memory>

#include "console.hpp"

std::unique_ptr<Console> openTerminalConsole();
