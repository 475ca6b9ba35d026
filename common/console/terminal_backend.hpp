// What a platform supplies to the process console: bytes in and out, the terminal's facts,
// its key-wait mode, the record of what to undo. The rest is in terminal_core.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <system_error>

#include "common/console/drawing_console.hpp"
#include "common/text/charset.hpp"

// The whole milliseconds left before a deadline, none when it has passed: what a wait with a
// time limit asks the system for, each time it is taken up again.
inline int millisecondsUntil(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
  return static_cast<int>(std::max<long long>(0, left));
}

class TerminalBackend {
 public:
  virtual ~TerminalBackend() = default;

  enum class Input {
    Bytes,     // `count` bytes were read
    TimedOut,  // nothing came within the time
    Ended,     // the input has ended (or failed for good)
    Redraw,    // the terminal came back from a stop or changed size while a screen state is
               // recorded: the picture is to be drawn again
  };
  struct Read {
    Input what = Input::Ended;
    size_t count = 0;
  };
  // Waits at most `milliseconds` for standard input (as long as it takes when negative),
  // then hands over what has come, up to `room` bytes. Outside key waits a terminal hands
  // over complete lines only, so a read with no time at all takes the lines typed ahead.
  virtual Read read(char* into, size_t room, int milliseconds) = 0;
  // Writes all the bytes to standard output; the system's reason when it could not, and the
  // output is then gone for good.
  virtual std::error_code write(std::string_view bytes) = 0;

  virtual bool inputIsTerminal() const = 0;
  virtual bool outputIsTerminal() const = 0;
  virtual std::optional<DrawingConsole::Size> size() const = 0;
  // The character set the texts are written in; by default the one the locale names.
  virtual Charset charset() const {
    return localeCharset(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
  }

  // Single key presses without echo, from now until leaveKeyWait; false when the input is
  // no terminal and nothing was changed. Whatever ends or stops the process in between
  // gives the mode back first; a resumed process is in the key-wait mode again.
  virtual bool enterKeyWait() = 0;
  virtual void leaveKeyWait() = 0;

  // The screen state now switched on, as the bytes that undo it (back to the state the
  // terminal was found in) and the bytes that put it back; both empty when nothing is on.
  // The core has written the change already; the back end keeps the bytes for the moments
  // the core cannot act: the process ending or stopping by a signal, or its resumption.
  virtual void recordScreen(std::string_view undo, std::string_view redo) = 0;
};
