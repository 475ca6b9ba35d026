// The wait of a window screen: the terminal is looked at slice by slice, and the window's
// events between two slices, so that either can end the graph.
#include "urna/graphics/window_shell.hpp"

bool WindowShell::waitKey() {
  show();
  if (!window_) return true;
  return console().waitKeyOr([this] { return !window_ || window_->answered(); },
                             kWindowSliceMilliseconds);
}

void WindowShell::show() {
  if (window_ && !window_->show(canvas())) window_.reset();
}
