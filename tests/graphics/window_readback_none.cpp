// The read-back of a build without a window screen: no window ever opens.
#include "window_readback.hpp"

bool windowBackendBuilt() {
  return false;
}

std::unique_ptr<Screen> openReadableWindow(Console&) {
  return nullptr;
}

std::optional<WindowPixels> windowPixels(const Screen&) {
  return std::nullopt;
}
