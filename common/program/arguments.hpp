// The command line both programs share: --help and -h, --version, the record's options
// --esporta CARTELLA and --trascrizione FILE, and a refusal of anything else; with no
// argument, or with the record's options only, the program runs its menu.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/console/console.hpp"

// What a program tells about itself in its help (UTF-8): its name, what it does in one line,
// its menu, and after it the lines that differ from platform to platform, which that
// platform's back end gives; the help adds how entries are typed, the options and the exit
// status.
struct Usage {
  std::string_view name;
  std::string_view summary;
  std::string_view menu;
  std::string_view platform{};
};

// A name the user gave an option: as typed (for the messages) and where it stands on the
// command line (Windows reads the name again from there, in its own UTF-16).
struct NamedPath {
  std::string typed;
  int index = 0;           // argv[index] holds it
  bool afterSign = false;  // as "--option=name", not a word of its own
};

// The file system's path of a name given on the command line.
std::filesystem::path pathOf(const NamedPath& name);

// What the run records beside its dialogue.
struct RecordOptions {
  std::optional<NamedPath> folder;      // --esporta: the results' CSV files go there
  std::optional<NamedPath> transcript;  // --trascrizione: the dialogue as the user saw it
};

struct CommandLine {
  std::optional<int> status;  // the exit status when the command line was answered
  RecordOptions record;       // else what the menu's run records
};

// For main: answers the command line, the help and version through the console (so in the
// character set it writes in) and a refusal on standard error, and gives the exit status;
// no status when the menu is to run.
CommandLine answerCommandLine(int argc, const char* const* argv, const Usage& usage,
                              Console& console);
