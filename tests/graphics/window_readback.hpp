// The window screen of a POSIX build on a virtual X server of the test's own, read back from
// the server as a screenshot would take it: what a person would see, whatever the program
// meant to show.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "tests/graphics/window_pixels.hpp"
#include "urna/graphics/canvas.hpp"

// Whether this build has a window screen at all.
bool windowBackendBuilt();

// While it lasts, DISPLAY names a virtual X server of its own, and no other window system
// or SDL driver is named: the program's own window opens there.
class WindowDisplay {
 public:
  WindowDisplay();
  ~WindowDisplay();
  WindowDisplay(const WindowDisplay&) = delete;
  WindowDisplay& operator=(const WindowDisplay&) = delete;

  // Why no window can be read back here (for the skip), empty when one can.
  const std::string& unusable() const { return unusable_; }

  // What the window titled "urna" shows, once it is shown on the display with `expected` in
  // it or as long as a loaded machine may take; nullopt when no such window is shown.
  std::optional<WindowPixels> shownWith(const Canvas& expected) const;
  // Whether a window titled "urna" is on the display, shown or not, waiting up to as long as
  // a loaded machine may take for it to be there as `there` says.
  bool windowThere(bool there) const;

 private:
  struct Server;
  std::unique_ptr<Server> server_;
  std::string unusable_;
};
