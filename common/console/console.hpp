// The console as the programs' dialogue sees it: clear, write, read a word, wait for a key.
// Real terminals, pipes and the tests' scripted console all sit behind this one interface;
// what a graph drawn in the terminal needs beyond it is in drawing_console.hpp.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

class Console {
 public:
  virtual ~Console() = default;

  // Blank the screen and put the cursor at the top-left corner.
  virtual void clearScreen() = 0;
  // Texts are UTF-8; the console turns them into whatever the terminal understands.
  virtual void write(std::string_view text) = 0;
  // The next whitespace-delimited word, whole whatever its length; nullopt at end of input.
  virtual std::optional<std::string> readWord() = 0;
  // One key press, not echoed and not taken from the words still waiting to be read.
  // False when the input has ended and no key can ever come.
  virtual bool waitKey() = 0;

  // Long work reports how far it has got (0 to 1); a console may draw a bar for it.
  virtual void progress(double /*fraction*/) {}
  virtual void progressDone() {}

  // The end of the output: the terminal as it was found, the cursor on a line of its own,
  // everything written sent on. The system's reason when some of the output could not be
  // written, then or earlier (from that moment nothing more was read); none when all of it was.
  virtual std::error_code close() { return {}; }
};
