// Drives a program's whole dialogue from raw bytes: the one place that turns a fuzz input
// into typed words, shared by the fuzz targets and by the suite's replay of their findings.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/console/drawing_console.hpp"

// The words of an input: the bytes between line feeds, each handed out exactly as it is
// (empty, very long, NUL bytes, spaces and invalid UTF-8 included). A final line feed ends
// the last word; the input ends after the last word. Key waits are answered while words
// remain and end with them, as on a terminal whose input has closed.
std::vector<std::string> splitWords(std::string_view bytes);

// Decides, from the screen as it stands and the word about to be handed out, whether the
// input goes on (true) or ends here (false).
using WordGate = std::function<bool(std::string_view screen, const std::string& word)>;

// Runs one program on the words of the bytes and checks how it ended (below). `farewell` is
// the text the program writes last, before its final key wait, when the user leaves it.
std::string driveDialogue(std::string_view bytes, const std::function<int(DrawingConsole&)>& run,
                          std::string_view farewell, const WordGate& gate = {});

// Each returns what went wrong in the run, or an empty string when nothing did: the program
// returned 0 without letting an exception out, did not keep asking for input once told that
// it had ended, wrote at most one line break and cleared nothing after that, wrote only
// UTF-8, reported progress within 0 to 1, and, when it stopped before the input ended,
// stopped on its farewell.
std::string driveUrna(std::string_view bytes);
std::string driveScelta(std::string_view bytes);  // only where scelta is built

// Sampling work one urna input may ask for, summed over its choices 2 and 3. A choice that
// would go beyond it ends the input at its menu word instead, so that no input takes long;
// counts beyond the program's own limit of 16,777,216 cost nothing, being refused at once.
// A few thousand samples reach every path of a dialogue but the count of distinct values
// given up early and the boundaries of the chunks of 16,384 samples, which the unit tests of
// the sampling and of the tables cover (with tables long enough to print in pieces); more
// would only slow the fuzzer.
inline constexpr double kUrnaSampleBudget = 4096;

// The gate of urna's driver: it follows the prompts on the screen, takes N from the note of
// the sample-size prompt and n from the word accepted there, and counts what each sampling
// choice typed at the menu would enumerate.
class UrnaGuard {
 public:
  bool operator()(std::string_view screen, const std::string& word);
  // Whether it has ended an input at a choice beyond the budget.
  bool refused() const { return refused_; }

 private:
  int bigN_ = 0;
  int n_ = 0;
  double spent_ = 0;
  bool refused_ = false;
};

// urna's driver with the guard given, to see afterwards whether it cut the input short.
std::string driveUrna(std::string_view bytes, UrnaGuard& guard);
