// How a run of either program ends: the exit statuses both share, and the end of the output,
// where a failure to write it is told on standard error.
#pragma once

#include <functional>
#include <string_view>

#include "common/console/console.hpp"

constexpr int kExitDone = 0;          // the menu left, the input ended, the help or version written
constexpr int kExitUnwritten = 1;     // some of the output could not be written
constexpr int kExitBadArguments = 2;  // a command line the program does not take

// The one line on standard error that tells a failure: "PROGRAM: WHAT", sent at once.
void tellFailure(std::string_view program, std::string_view what);

// Closes the console and gives the run's exit status. Output that could not be written is
// told in one line on standard error, the program's name and the system's reason:
// "urna: impossibile scrivere l'output: No space left on device".
int closeOutput(Console& console, std::string_view program);

// Runs a program's menu to its end: the exit chosen in the menu, or the end of the input at
// any prompt (the shell's prompt then comes on a line of its own). Then closeOutput.
int runMenu(Console& console, std::string_view program, const std::function<void()>& menu);
