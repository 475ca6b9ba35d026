// The console as both programs see it: clear, write, read a word, wait for a key.
// Real terminals, pipes and the tests' scripted console all sit behind this one interface.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "common/console/escapes.hpp"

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

  // A key wait that something else may answer too (a graphics window): `elsewhere` is asked
  // before every slice of the wait and ends it when it says true. A terminal stays in its
  // key-wait mode for the whole wait, so no key typed between two slices is echoed. False
  // when the input has ended. A console with no slices of its own asks once, then waits.
  virtual bool waitKeyOr(const std::function<bool()>& elsewhere, int /*sliceMilliseconds*/) {
    return elsewhere() || waitKey();
  }

  // What a drawing in the terminal itself needs to know.
  virtual bool isTerminal() const { return false; }  // standard output is a terminal
  virtual bool unicode() const { return true; }      // texts reach the terminal as UTF-8
  struct Size {
    int columns;
    int rows;
  };
  virtual std::optional<Size> size() const { return std::nullopt; }

  // What a drawing in the terminal itself switches on. The console keeps the record, so that
  // whatever ends or stops the process gives the terminal back as it was found, and a
  // resumed process gets it back as the drawing wants it. While anything is switched on,
  // `redraw` is called from the key waits when the terminal comes back from a stop or
  // changes size: its picture is to be drawn again, whole.
  struct ScreenState {
    bool alternateScreen = false;
    bool cursorHidden = false;
    bool coloured = false;  // colours may be left set: they are reset on the way back

    bool any() const { return alternateScreen || cursorHidden || coloured; }
    friend bool operator==(const ScreenState&, const ScreenState&) = default;
  };
  // The base class only writes the sequences that go from the last state to the new one.
  virtual void setScreenState(const ScreenState& state, std::function<void()> /*redraw*/ = {}) {
    write(screenChange(screenState_, state));
    screenState_ = state;
  }

  // Long work reports how far it has got (0 to 1); a console may draw a bar for it.
  virtual void progress(double /*fraction*/) {}
  virtual void progressDone() {}

  // The end of the output: the terminal as it was found, the cursor on a line of its own,
  // everything written sent on. The system's reason when some of the output could not be
  // written, then or earlier (from that moment nothing more was read); none when all of it was.
  virtual std::error_code close() { return {}; }

  // The escape sequences that take the terminal from one screen state to another.
  static std::string screenChange(const ScreenState& from, const ScreenState& to);

 private:
  ScreenState screenState_;
};

inline std::string Console::screenChange(const ScreenState& from, const ScreenState& to) {
  std::string out;
  if (from.coloured && !to.coloured) out += esc::graph::kResetColours;
  if (from.cursorHidden && !to.cursorHidden) out += esc::graph::kCursorShow;
  if (from.alternateScreen != to.alternateScreen) {
    out += to.alternateScreen ? esc::graph::kAlternateScreenOn : esc::graph::kAlternateScreenOff;
  }
  if (!from.cursorHidden && to.cursorHidden) out += esc::graph::kCursorHide;
  return out;
}
