// A small program over the browser build's console, for the tests of the page's terminal: each
// argument is one read, "w" a word and "k" a key wait, and each result is written on a line.
#include <string>
#include <string_view>

#include "common/console/terminal.hpp"

int main(int argc, char** argv) {
  const auto console = openTerminalConsole();
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "w") {
      const auto word = console->readWord();
      console->write(word ? "word " + *word + "\n" : std::string("ended\n"));
      if (!word) break;
    } else {
      const bool key = console->waitKey();
      console->write(key ? "key\n" : "ended\n");
      if (!key) break;
    }
  }
  return 0;
}
