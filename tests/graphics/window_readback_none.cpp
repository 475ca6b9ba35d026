// The read-back where it cannot be made: a build without a window screen, or without the X
// library's headers to read one back with.
#include "tests/graphics/window_readback.hpp"

struct WindowDisplay::Server {};

bool windowBackendBuilt() {
  return WINDOW_BACKEND_BUILT;
}

WindowDisplay::WindowDisplay() : unusable_(WINDOW_READBACK_UNUSABLE) {}
WindowDisplay::~WindowDisplay() = default;

std::optional<WindowPixels> WindowDisplay::shownWith(const Canvas&) const {
  return std::nullopt;
}

bool WindowDisplay::windowThere(bool there) const {
  return !there;
}
