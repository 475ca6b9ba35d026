// The command line both programs share: --help and -h, --version, and a refusal of anything
// else; with no argument the program runs its menu.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console.hpp"

// What a program tells about itself in its help (UTF-8): its name, what it does in one line,
// and its menu; the help adds how entries are typed, the options and the exit status.
struct Usage {
  std::string_view name;
  std::string_view summary;
  std::string_view menu;
};

// The answer to a command line that has arguments: the texts for standard output and
// standard error, in UTF-8 apart from the user's own words, and the exit status.
struct Answer {
  std::string out;
  std::string err;
  int status = 0;
};

// The exit status for a command line the program does not take.
constexpr int kBadArguments = 2;
// The exit status when the help or the version could not be written.
constexpr int kUnwritten = 1;

// The arguments after the program's name; no answer when there are none.
std::optional<Answer> answerArguments(std::span<const char* const> arguments, const Usage& usage);

// For main: answers the command line, the help and version through the console (so in the
// character set it writes in) and a refusal on standard error, and gives the exit status;
// nothing when the menu is to run.
std::optional<int> answerCommandLine(int argc, const char* const* argv, const Usage& usage,
                                     Console& console);
