// The window screen of a build without a window system: it never opens.
// The terminal and the in-memory screen do all the drawing.
#include "urna/graphics/window_screen.hpp"

std::unique_ptr<Screen> openWindowScreen(DrawingConsole&) {
  return nullptr;
}
