// The console as both programs see it: clear, write, read a word, wait for a key.
// Real terminals, pipes and the tests' scripted console all sit behind this one interface.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

  enum class Key { Pressed, TimedOut, Ended };
  // Like waitKey, but gives up after the given time: lets a graphics window answer a key
  // press in the window or in the terminal, whichever comes first.
  virtual Key waitKeyFor(int /*milliseconds*/) { return waitKey() ? Key::Pressed : Key::Ended; }
  // A key wait that something else may answer too: `elsewhere` is asked before every slice
  // of the wait and ends it (Key::Pressed) when it says true. A terminal stays in its
  // key-wait mode for the whole wait, so no key typed between two slices is echoed.
  virtual Key waitKeyOr(const std::function<bool()>& elsewhere, int sliceMilliseconds) {
    for (;;) {
      if (elsewhere()) return Key::Pressed;
      const Key key = waitKeyFor(sliceMilliseconds);
      if (key != Key::TimedOut) return key;
    }
  }

  // What a drawing in the terminal itself needs to know.
  virtual bool isTerminal() const { return false; }  // standard output is a terminal
  virtual bool unicode() const { return true; }      // texts reach the terminal as UTF-8
  struct Size {
    int columns;
    int rows;
  };
  virtual std::optional<Size> size() const { return std::nullopt; }

  // Long work reports how far it has got (0 to 1); a console may draw a bar for it.
  virtual void progress(double /*fraction*/) {}
  virtual void progressDone() {}
};
