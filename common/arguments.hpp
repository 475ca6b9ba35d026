// The command line both programs share: --help and -h, --version, and a refusal of anything
// else; with no argument the program runs its menu.
#pragma once

#include <optional>
#include <string_view>

#include "console.hpp"

// What a program tells about itself in its help (UTF-8): its name, what it does in one line,
// and its menu; the help adds how entries are typed, the options and the exit status.
struct Usage {
  std::string_view name;
  std::string_view summary;
  std::string_view menu;
};

// For main: answers the command line, the help and version through the console (so in the
// character set it writes in) and a refusal on standard error, and gives the exit status;
// nothing when the menu is to run.
std::optional<int> answerCommandLine(int argc, const char* const* argv, const Usage& usage,
                                     Console& console);
