// The console as a graph drawn on it sees it: beyond the dialogue's calls, a key wait that a
// window may answer too, the terminal's facts, and the screen state the drawing switches on.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "common/console/console.hpp"
#include "common/console/escapes.hpp"

class DrawingConsole : public Console {
 public:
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
  void setScreenState(const ScreenState& state, std::function<void()> redraw = {}) {
    const ScreenState from = screenState_;
    screenState_ = state;
    changeScreen(from, state, std::move(redraw));
  }
  // What is switched on now.
  const ScreenState& screenState() const { return screenState_; }

  // The escape sequences that take the terminal from one screen state to another.
  static std::string screenChange(const ScreenState& from, const ScreenState& to);

 protected:
  // The move from one state to the next, the record already updated. By default only the
  // sequences that go from the one to the other are written.
  virtual void changeScreen(const ScreenState& from, const ScreenState& to,
                            std::function<void()> /*redraw*/) {
    write(screenChange(from, to));
  }

 private:
  ScreenState screenState_;
};

inline std::string DrawingConsole::screenChange(const ScreenState& from, const ScreenState& to) {
  std::string out;
  if (from.coloured && !to.coloured) out += esc::graph::kResetColours;
  if (from.cursorHidden && !to.cursorHidden) out += esc::graph::kCursorShow;
  if (from.alternateScreen != to.alternateScreen) {
    out += to.alternateScreen ? esc::graph::kAlternateScreenOn : esc::graph::kAlternateScreenOff;
  }
  if (!from.cursorHidden && to.cursorHidden) out += esc::graph::kCursorHide;
  return out;
}
